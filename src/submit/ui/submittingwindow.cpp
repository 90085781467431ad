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
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace lodestar {

namespace {

QGroupBox* listBox(const QString& caption, QListWidget* list) {
    auto* box = new QGroupBox(caption);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(list);
    return box;
}

// Every entry is one line of plain text, so all rows are given one size: the widest entry's width
// and the line's height, each entry measured once when it first comes. The list then lays out its
// rows without asking the size of each again after every insertion, which for a run of many
// thousand engines cost more than the whole run; and no entry is cut, however long.
class UniformRowsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (option.font != font_) {
            forget();
            font_ = option.font;
        }
        const QAbstractItemModel* model = index.model();
        const int rows = model ? model->rowCount(index.parent()) : 0;
        for (; measured_ < rows; ++measured_)
            size_ = size_.expandedTo(
                QStyledItemDelegate::sizeHint(option, model->index(measured_, index.column(), index.parent())));
        return size_;
    }
    void forget() const {
        measured_ = 0;
        size_ = {};
    }

private:
    mutable int measured_ = 0; // rows [0, measured_) are in size_
    mutable QSize size_;
    mutable QFont font_;
};

void measureOnce(QListWidget* list) {
    list->setItemDelegate(new UniformRowsDelegate(list));
    list->setUniformItemSizes(true);
}

void forgetSizes(QListWidget* list) {
    static_cast<UniformRowsDelegate*>(list->itemDelegate())->forget();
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
    measureOnce(SuccessList);
    measureOnce(FailedList);
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(20);
    connect(&flushTimer_, &QTimer::timeout, this, &SubmittingWindow::flush);
}

void SubmittingWindow::reset(int maximum) {
    flushTimer_.stop();
    pending_ = {};
    SuccessList->clear();
    FailedList->clear();
    forgetSizes(SuccessList);
    forgetSizes(FailedList);
    for (int i = 0; i < 20; ++i)
        StatusLines[static_cast<size_t>(i)]->setText(QStringLiteral("%1.").arg(i + 1));
    ProgressBar->setMaximum(maximum);
    ProgressBar->setValue(0);
}

void SubmittingWindow::showSoon() {
    if (!flushTimer_.isActive()) flushTimer_.start();
}

void SubmittingWindow::setStatus(int worker, const QString& text) {
    if (worker < 1 || worker > 20) return;
    pending_.status[static_cast<size_t>(worker - 1)] = text;
    showSoon();
}

void SubmittingWindow::setProgress(int position, int maximum) {
    pending_.maximum = maximum;
    pending_.position = position;
    showSoon();
}

void SubmittingWindow::addPassed(const std::string& engine) {
    pending_.passed << toQ(engine);
    showSoon();
}

void SubmittingWindow::addFailed(const std::string& engine, const std::string& failureText) {
    pending_.failed << toQ(engine) << toQ(failureText);
    showSoon();
}

void SubmittingWindow::flush() {
    flushTimer_.stop();
    Pending shown = std::move(pending_);
    pending_ = {};
    if (shown.maximum) ProgressBar->setMaximum(*shown.maximum);
    if (shown.position) ProgressBar->setValue(*shown.position);
    for (int i = 0; i < 20; ++i)
        if (const auto& text = shown.status[static_cast<size_t>(i)])
            StatusLines[static_cast<size_t>(i)]->setText(QStringLiteral("%1. %2").arg(i + 1).arg(*text));
    if (!shown.passed.isEmpty()) SuccessList->addItems(shown.passed);
    if (!shown.failed.isEmpty()) FailedList->addItems(shown.failed);
}

void SubmittingWindow::closeEvent(QCloseEvent* event) {
    // Closing the window by its frame stops the run as Cancel does.
    if (isVisible()) emit cancelRequested();
    QDialog::closeEvent(event);
}

} // namespace lodestar
