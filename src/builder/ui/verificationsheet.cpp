#include "verificationsheet.h"

#include "widgets/lazybrowser.h"
#include "widgets/pagewidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lodestar {

VerificationSheet::VerificationSheet(QWidget* parent)
    : QWidget(parent)
    , SubmitButton(named(new QPushButton(QStringLiteral("Submit"), this), "VerifySubmitButton"))
    , StopButton(named(new QPushButton(QStringLiteral("Stop"), this), "VerifyStopButton"))
    , SuccessLabel(named(new QLabel(QStringLiteral("Was it successful?"), this), "SuccessLabel"))
    , YesButton(named(new QPushButton(QStringLiteral("Yes"), this), "YesButton"))
    , Browser(named(new LazyBrowser(this), "VerifyBrowser")) {
    // "Stop" never had a function; "Yes" waits for a test run or the single-site check.
    StopButton->setEnabled(false);
    YesButton->setEnabled(false);
    const QString hint = QStringLiteral("Will be added as a Passed site on the Report Grid.");
    SuccessLabel->setToolTip(hint);
    YesButton->setToolTip(hint);

    auto* bar = new QHBoxLayout;
    bar->addWidget(SubmitButton);
    bar->addWidget(StopButton);
    bar->addStretch();
    bar->addWidget(SuccessLabel);
    bar->addWidget(YesButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(Browser, 1);
}

} // namespace lodestar
