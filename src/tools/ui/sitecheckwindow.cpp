/*
 * Builds the non-modal, always-on-top single-site "Verify Details" dialog: an editable table of
 * server and user values, a description box and a timeout field. showFor refills the table from
 * the profile and category and clears the description and the timeout, so nothing typed in one
 * showing carries into the next. OK emits checked() and then closes. Cancel only closes and emits
 * nothing.
 */
#include "sitecheckwindow.h"

#include "checktable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lodestar {

SiteCheckWindow::SiteCheckWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , Grid(makeCheckTable({QStringLiteral("Server Value"), QStringLiteral("Your Value")}, true))
    , DescriptionMemo(new QPlainTextEdit)
    , TimeoutEdit(new QLineEdit)
    , CancelButton(new QPushButton(QStringLiteral("Cancel")))
    , OkButton(new QPushButton(QStringLiteral("OK"))) {
    setWindowTitle(QStringLiteral("Verify Details"));
    setModal(false);
    // Object names let these widgets be looked up by name, for example with QObject::findChild,
    // from outside the dialog.
    Grid->setObjectName(QStringLiteral("SiteCheckGrid"));
    DescriptionMemo->setObjectName(QStringLiteral("SiteCheckDescription"));
    TimeoutEdit->setObjectName(QStringLiteral("TimeoutEdit"));
    auto* timeout = new QHBoxLayout;
    timeout->addWidget(new QLabel(QStringLiteral("Timeout:")));
    timeout->addWidget(TimeoutEdit);
    timeout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grid);
    layout->addWidget(new QLabel(QStringLiteral("Description")));
    layout->addWidget(DescriptionMemo);
    layout->addLayout(timeout);
    layout->addLayout(buttons);
    DescriptionMemo->setMaximumHeight(80);
    TimeoutEdit->setMaximumWidth(80);
    setSizeGripEnabled(true);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::close);
    // The signal comes before close(), so a receiver still sees the window open with its contents
    // in place.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        emit checked();
        close();
    });
}

void SiteCheckWindow::showFor(const Profile& profile, const std::string& category) {
    fillCheckTable(Grid, siteCheckRows(profile, category));
    DescriptionMemo->clear();
    TimeoutEdit->clear();
    fitCheckWindow(this, Grid);
    show();
    raise();
    activateWindow();
}

} // namespace lodestar
