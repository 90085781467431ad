// The Engine Builder learning a form from its submit page: the Source sheet's browser with Retrieve,
// Stop and the capture of every navigation, and the Categories sheet's harvest of the page's
// category options (Get Categories, Parse Current HTML), over one download of a page.
#include "enginebuilderwindow.h"

#include "attributessheet.h"
#include "builder/formcapture.h"
#include "builder/formharvest.h"
#include "builderhost.h"
#include "categoriessheet.h"
#include "core/error.h"
#include "core/files.h"
#include "core/messages.h"
#include "fieldgrid.h"
#include "net/httpclient.h"
#include "optionssheet.h"
#include "sourcesheet.h"
#include "submit/engineturn.h"
#include "submit/exchange.h"
#include "widgets/backgroundwork.h"
#include "widgets/lazybrowser.h"
#include "widgets/qtext.h"
#include "widgets/webbrowser.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include <algorithm>
#include <memory>
#include <sstream>
#include <utility>

namespace lodestar {

namespace {

std::string fieldCount(size_t count) {
    return std::to_string(count) + (count == 1 ? " field" : " fields");
}

const char* const kNoCategoryField =
    "No category attribute was found. Please insert $CATF1$ or $CATF2$ as a value.";

} // namespace

void EngineBuilderWindow::connectFormReading() {
    connect(Source->RetrieveButton, &QPushButton::clicked, this, &EngineBuilderWindow::RetrieveClick);
    connect(Source->StopButton, &QPushButton::clicked, this, [this] {
        if (Source->Browser->hasBrowser()) Source->Browser->browser()->Stop();
    });
    connect(Source->Browser, &LazyBrowser::created, this, [this](WebBrowser* browser) {
        // Queued: a capture may ask before it replaces the grid, which is no thing to do inside the
        // browser's own handling of the navigation.
        connect(browser, &WebBrowser::beforeNavigate, this, &EngineBuilderWindow::captureNavigation,
                Qt::QueuedConnection);
        connect(browser, &WebBrowser::downloadComplete, this, [this] {
            // A form captured on the way says so instead.
            if (!std::exchange(captureSaid_, false)) statusBar()->showMessage(QStringLiteral("     Page Loaded"));
        });
    });
    connect(Categories->GetCategoriesButton, &QPushButton::clicked, this,
            &EngineBuilderWindow::GetCategoriesClick);
    connect(Categories, &CategoriesSheet::parseRequested, this, &EngineBuilderWindow::ParseCurrentHtmlClick);
}

void EngineBuilderWindow::RetrieveClick() {
    // Only the page is loaded: the grid keeps its rows until a form sent from the page replaces them.
    captureSaid_ = false;
    shownPage_ = {}; // an address with "?" is taken for a form, sent from no page
    Source->Browser->browser()->Navigate(Source->SubmitEdit->text());
    statusBar()->showMessage(QStringLiteral("     Going to Site"));
}

void EngineBuilderWindow::captureNavigation(const QString& url, const QByteArray& body, bool hasBody) {
    try {
        const auto form = captureForm(fromQ(url), hasBody ? body.toStdString() : std::string());
        if (form && captureAgreed(*form)) {
            Attributes->MethodCombo->setCurrentIndex(form->method == "GET" ? 1 : 0);
            Attributes->Grid->setRows(form->rows);
            setLineText(Attributes->CgiEdit, form->submitCgi);
            // What the page it came from says of its fields, its token, login and character set.
            ReadPage page = shownPage_;
            page.captured = *form;
            if (page.page.empty())
                Attributes->Grid->askForLimits();
            else
                learnPage(std::move(page));
        }
    } catch (const Error& e) {
        statusBar()->showMessage(toQ(e.what()));
    }
    setLineText(Options->RefererEdit, lineText(Source->SubmitEdit));
}

bool EngineBuilderWindow::captureAgreed(const CapturedForm& form) {
    Attributes->Grid->endEditing();
    const std::vector<FieldRow> rows = Attributes->Grid->rows();
    const auto filled = std::count_if(rows.begin(), rows.end(), [](const FieldRow& row) {
        return !row.serverValue.empty() || !row.programValue.empty();
    });
    if (filled > 0 &&
        showMessage(MessageKind::Warning,
                    "Replace the " + fieldCount(static_cast<size_t>(filled)) + " with the form just sent?",
                    MessageButtons::YesNo) != MessageAnswer::Yes) {
        statusBar()->showMessage(QStringLiteral("The form sent was not captured: the grid is as it was."));
        return false;
    }
    statusBar()->showMessage(capturedText(form));
    captureSaid_ = true;
    return true;
}

QString EngineBuilderWindow::capturedText(const CapturedForm& form) {
    return toQ("Captured " + fieldCount(form.rows.size()) + " of the form sent to " + form.submitCgi);
}

void EngineBuilderWindow::GetCategoriesClick() {
    if (download_->busy()) return;
    Attributes->Grid->endEditing();
    Categories->SourceMemo->clear();
    const std::vector<FieldRow> rows = Attributes->Grid->rows();
    const int field = categoryFieldRow(rows);
    if (field < 0) {
        showMessage(MessageKind::Information, kNoCategoryField);
        return;
    }
    const std::string attribute = rows[static_cast<size_t>(field)].serverValue;
    setLabelText(Categories->AttributeLabel, attribute);
    fieldList_.clear();

    Categories->GetCategoriesButton->setEnabled(false);
    downloadPage(lineText(Source->SubmitEdit), [this, attribute](std::optional<std::string> page) {
        Categories->GetCategoriesButton->setEnabled(true);
        if (!page) {
            showMessage(MessageKind::Error, "Please make sure connected to Internet");
        } else {
            setMemoText(Categories->SourceMemo, *page);
            try {
                writeFileAtomic(home_ / "th.txt", *page);
            } catch (const Error& e) {
                showMessage(MessageKind::Error, e.what());
                return;
            }
        }
        harvestPage(attribute);
    });
}

bool EngineBuilderWindow::downloadPage(const std::string& url,
                                       std::function<void(std::optional<std::string>)> done) {
    if (download_->busy()) return false;
    const ConnectionSettings connection = host_ ? host_->connection() : ConnectionSettings{};
    HttpClient& client = *downloadClient_;
    client.url = url;
    // The options' time-out too: a server that never answers would keep the download going for good.
    useConnection(client, connection);
    // As a run fetches a page, so the server answers the program as it will answer the run.
    useEngineHeaders(client, {}, connection.userAgent);
    client.referer = url;
    client.maxBody = kPageLimit;
    client.cutBody = true;
    struct Download {
        std::ostringstream body;
        bool ok = false;
    };
    auto download = std::make_shared<Download>();
    return download_->start(
        [&client, download] {
            client.rcvdStream = &download->body;
            try {
                client.get();
                download->ok = true;
            } catch (const Error&) {
            }
            client.rcvdStream = nullptr;
        },
        [download, done = std::move(done)] {
            done(download->ok ? std::optional<std::string>(download->body.str()) : std::nullopt);
        },
        [&client] { client.abort(); });
}

void EngineBuilderWindow::ParseCurrentHtmlClick() {
    Attributes->Grid->endEditing();
    const std::vector<FieldRow> rows = Attributes->Grid->rows();
    int field = categoryFieldRow(rows);
    if (field < 0) {
        showMessage(MessageKind::Information, kNoCategoryField);
        field = 0; // the first row stands in for the category field
    }
    const std::string attribute = rows.empty() ? std::string() : rows[static_cast<size_t>(field)].serverValue;
    setLabelText(Categories->AttributeLabel, attribute);
    fieldList_.clear();
    harvestPage(attribute);
}

void EngineBuilderWindow::harvestPage(const std::string& attribute) {
    const CategorySection section = Categories->Catf1Radio->isChecked()   ? CategorySection::Catf1
                                    : Categories->Catf2Radio->isChecked() ? CategorySection::Catf2
                                                                          : CategorySection::None;
    try {
        FormHarvest harvest = harvestForm(memoText(Categories->SourceMemo), attribute, section);
        writeFileAtomic(home_ / "html", harvest.prepared);
        appendTrace(trace_, harvest.trace);
        writeLinesFile(home_ / "This.txt", trace_);
        fieldList_ = std::move(harvest.fieldList);
        setMemoLines(Categories->HarvestMemo, harvest.categories);
    } catch (const Error& e) {
        showMessage(MessageKind::Error, e.what());
    }
}

} // namespace lodestar
