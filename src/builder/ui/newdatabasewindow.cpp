/*
 * Runs one window in two modes, a new database and the open database's info, switched by setMode.
 * Entering info mode saves the three typed fields in typedForNew_ before showForInfo writes the
 * database's lines over them; leaving it puts the typed text back. In new mode OK sends QStrings
 * through newDatabaseRequested, and in info mode it sends std::strings through infoChanged. The
 * window stays open after OK in either mode.
 */
#include "newdatabasewindow.h"

#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"
#include "widgets/windowplace.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lodestar {

NewDatabaseWindow::NewDatabaseWindow(QWidget* parent)
    : QWidget(parent)
    , NameEdit(named(new QLineEdit(this), "NewNameEdit"))
    , AddCheck(named(new QCheckBox(QStringLiteral("Add to Program"), this), "AddCheck"))
    , ProgramVersionEdit(named(new QLineEdit(this), "ProgramVersionEdit"))
    , DatabaseVersionEdit(named(new QLineEdit(this), "DatabaseVersionEdit"))
    , CancelButton(named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton"))
    , OkButton(named(new QPushButton(QStringLiteral("OK"), this), "OkButton")) {
    setWindowTitle(QStringLiteral("New Database"));
    AddCheck->setEnabled(false);
    NameEdit->setMinimumWidth(200);
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (info_)
            emit infoChanged(lineText(NameEdit), lineText(DatabaseVersionEdit), lineText(ProgramVersionEdit));
        else
            emit newDatabaseRequested(NameEdit->text(), DatabaseVersionEdit->text(), ProgramVersionEdit->text());
    });

    auto* nameGroup = new QGroupBox(this);
    auto* nameForm = new QFormLayout(nameGroup);
    nameForm->addRow(QStringLiteral("Name:"), NameEdit);
    nameForm->addRow(QString(), AddCheck);
    auto* versions = new QGroupBox(QStringLiteral("Norvane Employee Use Only"), this);
    auto* versionForm = new QFormLayout(versions);
    versionForm->addRow(QStringLiteral("Current Program Version:"), ProgramVersionEdit);
    versionForm->addRow(QStringLiteral("Database Version:"), DatabaseVersionEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelButton);
    buttons->addWidget(OkButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameGroup);
    layout->addWidget(versions);
    layout->addLayout(buttons);
    makeFixedDialog(this, true);
}

void NewDatabaseWindow::setMode(bool info) {
    // Returning on an unchanged mode matters. Without it, a second showForInfo would save the info
    // lines over the typed text, and a second showForNew would overwrite the fields with the saved
    // list.
    if (info == info_) return;
    QLineEdit* const fields[] = {NameEdit, DatabaseVersionEdit, ProgramVersionEdit};
    if (info) {
        typedForNew_.clear();
        // The fields are saved in the order name, database version, program version, the same
        // order the restore loop reads them back.
        for (QLineEdit* field : fields)
            typedForNew_ << field->text();
    } else {
        for (int i = 0; i < 3; ++i)
            fields[i]->setText(typedForNew_.value(i));
    }
    info_ = info;
    setWindowTitle(info ? QStringLiteral("DB Info") : QStringLiteral("New Database"));
}

void NewDatabaseWindow::showForNew() {
    setMode(false);
    bringUp(this);
}

void NewDatabaseWindow::showForInfo(const std::string& name, const std::string& databaseVersion,
                                    const std::string& programVersion) {
    setMode(true);
    setLineText(NameEdit, name);
    setLineText(DatabaseVersionEdit, databaseVersion);
    setLineText(ProgramVersionEdit, programVersion);
    bringUp(this);
}

void NewDatabaseWindow::clearName() {
    if (info_)
        typedForNew_.replace(0, QString());
    else
        NameEdit->clear();
}

void NewDatabaseWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    centreOnScreen(this);
    // Focus goes to the name box on every showing, in either mode.
    NameEdit->setFocus();
}

} // namespace lodestar
