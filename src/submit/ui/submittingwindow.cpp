#include "submittingwindow.h"

#include "widgets/qtext.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace lodestar {

namespace {

QGroupBox* listBox(const QString& caption, QListWidget* list) {
    auto* box = new QGroupBox(caption);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(list);
    return box;
}

} // namespace

SubmittingWindow::SubmittingWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , ProgressBar(new QProgressBar)
    , SuccessList(new QListWidget)
    , FailedList(new QListWidget)
    , CancelButton(new QPushButton(QStringLiteral("Cancel"))) {
    setWindowTitle(QStringLiteral("Submitting"));
    setModal(false);
    auto* workers = new QGridLayout;
    for (int i = 0; i < 20; ++i) {
        StatusLines[static_cast<size_t>(i)] = new QLabel(QStringLiteral("%1.").arg(i + 1));
        StatusLines[static_cast<size_t>(i)]->setMinimumWidth(260);
        // Odd numbers on the left, even ones on the right.
        workers->addWidget(StatusLines[static_cast<size_t>(i)], i / 2, i % 2);
    }
    auto* lists = new QHBoxLayout;
    lists->addWidget(listBox(QStringLiteral("Successful Sites"), SuccessList));
    lists->addWidget(listBox(QStringLiteral("Failed Sites"), FailedList));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(workers);
    layout->addWidget(ProgressBar);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    connect(CancelButton, &QPushButton::clicked, this, &SubmittingWindow::cancelRequested);
}

void SubmittingWindow::reset(int maximum) {
    SuccessList->clear();
    FailedList->clear();
    for (int i = 0; i < 20; ++i)
        StatusLines[static_cast<size_t>(i)]->setText(QStringLiteral("%1.").arg(i + 1));
    setProgress(0, maximum);
}

void SubmittingWindow::setStatus(int worker, const QString& text) {
    if (worker >= 1 && worker <= 20)
        StatusLines[static_cast<size_t>(worker - 1)]->setText(QStringLiteral("%1. %2").arg(worker).arg(text));
}

void SubmittingWindow::setProgress(int position, int maximum) {
    ProgressBar->setMaximum(maximum);
    ProgressBar->setValue(position);
}

void SubmittingWindow::addPassed(const std::string& engine) {
    SuccessList->addItem(toQ(engine));
}

void SubmittingWindow::addFailed(const std::string& engine, const std::string& failureText) {
    FailedList->addItem(toQ(engine));
    FailedList->addItem(toQ(failureText));
}

void SubmittingWindow::closeEvent(QCloseEvent* event) {
    // Closing the window by its frame stops the run as Cancel does.
    if (isVisible()) emit cancelRequested();
    QDialog::closeEvent(event);
}

} // namespace lodestar
