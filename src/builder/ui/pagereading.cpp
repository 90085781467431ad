// The Engine Builder reading the form its browser shows without sending it (Fill Attributes Only,
// Capture Login), and learning from a form it reads or captures what today's forms need besides their
// fields: a fresh token, a login, a character set and the category field's values.
#include "enginebuilderwindow.h"

#include "attributessheet.h"
#include "builder/capturedfields.h"
#include "builder/formlearning.h"
#include "core/charset.h"
#include "core/error.h"
#include "core/messages.h"
#include "fieldgrid.h"
#include "html/pageforms.h"
#include "net/httpclient.h"
#include "optionssheet.h"
#include "sourcesheet.h"
#include "widgets/lazybrowser.h"
#include "widgets/qtext.h"
#include "widgets/webbrowser.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>
#include <memory>

namespace lodestar {

namespace {

const char* const kNoPageShown = "Retrieve the submit page first: the form is read from the page shown below.";

// "Form 2 (9 fields, to /cgi-bin/add)": what a person tells forms apart by.
QStringList describeForms(const std::string& page, const std::vector<size_t>& order) {
    const PageForms read = readForms(page);
    QStringList out;
    for (size_t index : order) {
        const PageForm& form = read.forms.at(index);
        const std::string action = form.action.empty() ? std::string("this page") : form.action;
        const QString fields = form.fields.size() == 1 ? QStringLiteral("1 field")
                                                       : QStringLiteral("%1 fields").arg(form.fields.size());
        out << QStringLiteral("Form %1 (%2, to %3)").arg(index + 1).arg(fields, toQ(action));
    }
    return out;
}

// The page in the bytes its server sent: the browser hands its text over as Unicode.
std::string pageBytes(const WebBrowser::Snapshot& shown) {
    std::string page = fromQ(shown.html);
    try {
        Charset charset(fromQ(shown.charset));
        if (!charset.passesUnchanged()) page = charset.fromUtf8(page);
    } catch (const Error&) {
        // A set iconv does not know: the text stays UTF-8, which the form reader also takes.
    }
    return page;
}

} // namespace

EngineBuilderWindow::ReadPage EngineBuilderWindow::makeReadPage(std::string page, std::string url) {
    ReadPage read;
    read.page = std::move(page);
    read.url = std::move(url);
    return read;
}

void EngineBuilderWindow::connectPageReading() {
    connect(Source->FillOnlyAction, &QAction::triggered, this, &EngineBuilderWindow::FillAttributesOnlyClick);
    connect(Source->CaptureLoginButton, &QPushButton::clicked, this, &EngineBuilderWindow::CaptureLoginClick);
    // The count of proposals said when the form was read is past once they are taken.
    connect(Attributes->AcceptProposalsButton, &QPushButton::clicked, statusBar(), &QStatusBar::clearMessage);
    connect(Attributes->FormCombo, &QComboBox::currentIndexChanged, this, [this](int choice) {
        if (choice >= 0) showLearnedForm(static_cast<size_t>(choice));
    });
    connect(Source->Browser, &LazyBrowser::created, this, [this](WebBrowser* browser) {
        // Every page as loaded, so a form sent from it is read with its labels and hidden values.
        connect(browser, &WebBrowser::downloadComplete, this, [this] {
            readShownPage([this](std::string page, std::string url) {
                shownPage_ = makeReadPage(std::move(page), std::move(url));
            });
        });
    });
}

void EngineBuilderWindow::readShownPage(std::function<void(std::string page, std::string url)> done) {
    Source->Browser->browser()->readPage(
        [done = std::move(done)](const WebBrowser::Snapshot& shown) { done(pageBytes(shown), fromQ(shown.url)); });
}

void EngineBuilderWindow::FillAttributesOnlyClick() {
    if (!Source->Browser->hasBrowser()) {
        showMessage(MessageKind::Information, kNoPageShown);
        return;
    }
    statusBar()->showMessage(QStringLiteral("     Reading the form shown"));
    readShownPage([this](std::string page, std::string url) {
        if (url.empty() || url == "about:blank") {
            statusBar()->clearMessage();
            showMessage(MessageKind::Information, kNoPageShown);
            return;
        }
        learnPage(makeReadPage(std::move(page), std::move(url)));
    });
}

void EngineBuilderWindow::learnPage(ReadPage read) {
    // A captured form's rows stay as they came when nothing more is learned of them; their limits
    // are asked for then.
    const auto keepCaptured = [this] { Attributes->Grid->askForLimits(); };
    try {
        read.forms = formsByFieldCount(read.page);
        if (read.captured) {
            // The form it was sent from: the one that goes where the captured one went; none for a link.
            const auto goes = [&read](size_t index) {
                const LearnedForm form = learnForm(read.page, read.url, {}, index);
                return form.submitCgi == read.captured->submitCgi && form.method == read.captured->method;
            };
            const auto found = std::find_if(read.forms.begin(), read.forms.end(), goes);
            if (found == read.forms.end()) return keepCaptured();
            std::rotate(read.forms.begin(), found, found + 1);
        }
    } catch (const Error& e) {
        statusBar()->showMessage(toQ(e.what()));
        if (read.captured) keepCaptured();
        return;
    }
    if (read.forms.empty()) {
        statusBar()->clearMessage();
        showMessage(MessageKind::Information, "The page shown holds no form to read.");
        return;
    }
    const std::string url = read.url;
    auto pending = std::make_shared<ReadPage>(std::move(read));
    const bool started = downloadPage(url, [this, pending](std::optional<std::string> second) {
        pending->loadedTwice = second.has_value();
        pending->secondLoad = second.value_or(std::string());
        pending->secondUrl = downloadClient_->effectiveUrl();
        pending->secondContentType = downloadClient_->headerValue("Content-Type");
        readPage_ = std::move(*pending);
        Attributes->offerForms(readPage_.captured ? QStringList{}
                                                  : describeForms(readPage_.page, readPage_.forms));
        showLearnedForm(0);
    });
    if (started) return;
    statusBar()->showMessage(QStringLiteral("     A download is going on: read the form again when it ends."));
    if (pending->captured) keepCaptured();
}

void EngineBuilderWindow::showLearnedForm(size_t chosen) {
    const ReadPage& read = readPage_;
    if (chosen >= read.forms.size()) return;
    LearnedForm form;
    try {
        form = learnForm(read.page, read.url, read.secondLoad, read.forms[chosen], read.secondContentType);
        // The browser may be logged in where the program is not: a second load that ends on a login
        // form asks for the engine's login.
        if (!form.login && hasPasswordField(read.secondLoad))
            form.login = learnForm(read.secondLoad, read.secondUrl, {}).login;
    } catch (const Error& e) {
        statusBar()->showMessage(toQ(e.what()));
        return;
    }
    if (read.captured) {
        form.method = read.captured->method;
        form.submitCgi = read.captured->submitCgi;
        form.fields = capturedFields(read.captured->rows, form);
    }
    Attributes->Grid->endEditing();
    EngineEditor e = editor();
    applyLearnedForm(form, e);
    e.pageSource = read.page; // what the Categories sheet's harvest reads, as Get Categories fills it
    showEditor(e);
    // The grid as stored, its proposals not yet taken: a row still as the form proposed it is marked.
    std::vector<LearnedField> rows;
    for (size_t r = 0; r < e.rows.size(); ++r) {
        const bool proposed = r < form.fields.size() && form.fields[r].proposed && form.fields[r].row == e.rows[r];
        rows.push_back({e.rows[r], proposed});
    }
    Attributes->Grid->setLearnedRows(rows);
    setLineText(Options->RefererEdit, read.url);

    QString said =
        QStringLiteral("%1 proposals to accept on the Attributes sheet.").arg(Attributes->Grid->proposalCount());
    said.prepend(read.captured ? capturedText(*read.captured) + QStringLiteral(": ")
                               : QStringLiteral("Form read, nothing sent: "));
    if (form.method.empty())
        said = QStringLiteral("The form shown is a login form: it is the engine's Login on the Source sheet.");
    else if (form.login)
        said += QStringLiteral(" The submit page asks to log in: see Login on the Source sheet.");
    if (!read.loadedTwice)
        said += QStringLiteral(" The page could not be loaded again to see its token: check Fresh form values.");
    statusBar()->showMessage(said);
    if (!read.captured && !form.method.empty()) Sheets->setCurrentWidget(Attributes);
    Attributes->Grid->askForLimits();
}

void EngineBuilderWindow::CaptureLoginClick() {
    if (!Source->Browser->hasBrowser()) {
        showMessage(MessageKind::Information, "Open the login page in the browser below first.");
        return;
    }
    readShownPage([this](std::string page, std::string url) {
        std::optional<LearnedLogin> login;
        try {
            if (!formsByFieldCount(page).empty()) login = learnForm(page, url, {}).login;
        } catch (const Error&) {
        }
        if (!login) {
            showMessage(MessageKind::Information,
                        "The page shown holds no login form (no password field). Open the login page in the "
                        "browser below first.");
            return;
        }
        setLineText(Source->LoginPageEdit, login->pageUrl);
        setLineText(Source->LoginDataEdit, login->dataLine);
        statusBar()->showMessage(QStringLiteral("Login read, nothing sent."));
    });
}

} // namespace lodestar
