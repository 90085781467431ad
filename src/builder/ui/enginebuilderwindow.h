#pragma once
#include "builder/builderdatabase.h"
#include "builder/formcapture.h"

#include <QMainWindow>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

class QAction;
class QGroupBox;
class QListWidget;
class QTabWidget;

namespace lodestar {

class AnswerTextDialog;
class AttributesSheet;
class BackgroundWork;
class BuilderHost;
class HttpClient;
class CategoriesSheet;
class NewDatabaseWindow;
class OpenEngineDbWindow;
class OptionsSheet;
class SaveEngineDbWindow;
class SourceSheet;
class VerificationSheet;

// The Engine Builder: a database of engines of its own, edited one engine at a time. The list on the
// left shows the database's engines; the sheets on the right are the engine editor, a view of one
// EngineEditor value that "Add Site" stores as the engine's block. Databases are kept as engine DB
// projects in Engine DB/, through the three small windows the builder owns. Closing only hides it.
class EngineBuilderWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit EngineBuilderWindow(const std::filesystem::path& home, QWidget* parent = nullptr);
    ~EngineBuilderWindow() override;

    // The rest of the program, as the builder's downloads and test submissions need it; set once.
    void setHost(BuilderHost* host) { host_ = host; }

    const BuilderDatabase& database() const { return db_; }
    // The path Save DB writes to (without ".ini" until one is chosen in the save window); empty at first.
    const std::string& fileName() const { return fileName_; }
    // Before the database is replaced or the program ends: while it has changes not saved, asks
    // "Save changes to NAME?" and saves on Yes. False for Cancel (or a save that did not happen), when
    // everything is to stay as it is.
    bool askToSaveChanges();

    // The editor's content, and the editor showing a content.
    EngineEditor editor() const;
    void showEditor(const EngineEditor& editor);
    void clearEditor();

    // "Done" of the limits window: the current grid value, a plain limited-text placeholder, gets
    // its limits; the grid has the focus again.
    void applyLimit(const std::string& characters, const std::string& words);

    NewDatabaseWindow& newDatabaseWindow() { return *newDatabase_; }
    SaveEngineDbWindow& saveWindow() { return *save_; }
    OpenEngineDbWindow& openWindow() { return *open_; }

    // "OK" of the single-site check: the "Submit Verification" sheet's "Yes" is enabled.
    void siteChecked();

signals:
    // A placeholder that takes limits was picked in the field grid: the limits window is to ask.
    void limitPlaceholderChosen(const QString& placeholder);
    // "Submit" of the "Submit Verification" sheet: the single-site check window is to be shown.
    void siteCheckRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A page the builder reads a form of (Fill Attributes Only, or the page a captured form came from):
    // its text and address, its load afresh, its forms most fields first, the form captured from it.
    struct ReadPage {
        std::string page;
        std::string url;
        std::string secondLoad;
        std::string secondUrl;         // where the second load ended, after redirects
        std::string secondContentType; // what the server said the page is, with its charset
        bool loadedTwice = false;
        std::vector<size_t> forms;
        std::optional<CapturedForm> captured;
    };
    static ReadPage makeReadPage(std::string page, std::string url);

    void buildMenus();
    void buildToolBar();
    QWidget* engineListBox();
    void connectSheets();

    // The engine list: the database's engines sorted, keeping the ticks of those named in `ticked`.
    void fillEngineList(const Lines& ticked = {});
    Lines tickedEngines() const;
    void engineListClicked(const QPoint& at);
    void loadEngine(const std::string& name);
    void AddSiteClick();
    void RemoveClick();
    void setAllTicks(bool ticked);

    // Learning a form from its submit page (formreading.cpp).
    void connectFormReading();
    void RetrieveClick();
    void captureNavigation(const QString& url, const QByteArray& body, bool hasBody);
    // Whether a form sent from the browser may replace the grid: asked while the grid holds rows.
    bool captureAgreed(const CapturedForm& form);
    // "Captured 9 fields of the form sent to ...", said of a captured form.
    static QString capturedText(const CapturedForm& form);
    void GetCategoriesClick();
    void ParseCurrentHtmlClick();
    // The harvest over the page source box, for the category field `attribute`.
    void harvestPage(const std::string& attribute);
    // Downloads `url` with the options' connection on Get Categories' thread: the page, or nullopt
    // when it could not be loaded (downloadClient_ tells the rest). False, and `done` never called,
    // while a download is going on.
    bool downloadPage(const std::string& url, std::function<void(std::optional<std::string>)> done);

    // Reading the form the browser shows without sending it, and what the page needs besides its
    // fields: a fresh token, a login, a character set (pagereading.cpp).
    void connectPageReading();
    void FillAttributesOnlyClick();
    void CaptureLoginClick();
    // The page the browser shows as the server sent it (in its character set), with its address.
    void readShownPage(std::function<void(std::string page, std::string url)> done);
    // Loads the page read a second time and then shows what the builder learns of its form: the one
    // with most fields, or the one a captured form was sent from, whose rows then stand in for the page's.
    void learnPage(ReadPage page);
    // Shows what the builder learns of form `chosen` of the page read (its forms most fields first).
    void showLearnedForm(size_t chosen);

    // Test submissions (testrun.cpp).
    void connectTestRun();
    void SubmitSaveClick();
    // Whether a test of the ticked engines can start; if not, the person is told why.
    bool testCanStart();
    // Tests the ticked engines, after the question unless `asked` (the single-site check said OK).
    void startTestRun(bool asked);
    // Whether every ticked engine whose test sends a category has one chosen; for the first that has
    // none, the person is asked to choose it on the "Submit Verification" sheet.
    bool testCategoriesChosen();
    // The position chosen among the engine's own categories, while its list still holds that text.
    std::optional<int> testCategory(const std::string& engine) const;
    // The drop-down shows the categories of the engine selected in the list (else the one shown).
    void showTestCategories();
    void testNextEngine();
    void sendTest(const std::string& name, const Lines& record);
    // The end of a test run: "Pages Saved to: " and the folder, or the failure that ended it.
    void endTestRun(const std::string& failure);
    void CancelSubmissionClick();
    void YesClick();
    void NoClick();
    // Offers the texts of the engine's "$PASSED$" or "$FAILED$" section with one proposed from the
    // selected answer, which is compared with the engine's submit page (loaded when the test did not).
    void proposeAnswerTexts(const std::string& marker);
    void storeAnswerTexts(const std::string& engine, const std::string& marker, const Lines& texts);

    // The engine DB project commands (builderprojects.cpp).
    void connectProjectWindows();
    void SaveDBClick();
    bool newDatabase(const std::string& name, const std::string& databaseVersion,
                     const std::string& programVersion);
    // "OK" of "DB Info": the database's name (where Save DB writes) and version lines.
    bool changeInfo(const std::string& name, const std::string& databaseVersion,
                    const std::string& programVersion);
    // The name the title and the questions give the database: its file's, without ".ini"; empty for none.
    std::string databaseName() const;
    // The title: the database's name, marked while it has changes not saved.
    void showTitle();
    bool openProject(const std::string& name);
    bool saveProjectAs(const std::string& name);
    bool saveDb();

    std::filesystem::path home_;
    BuilderHost* host_ = nullptr;
    BuilderDatabase db_;
    std::string fileName_;
    std::optional<unsigned long> declinedRevision_; // the database's state a "No" to saving was given for
    bool placed_ = false;                           // the window has been given its place once
    // The shown engine's session lines: each sheet changes the markers it shows, the rest stay.
    Lines sessionLines_;
    ReadPage readPage_;
    ReadPage shownPage_;       // the browser's page as loaded (text and address), for a form captured from it
    bool captureSaid_ = false; // the status bar says what a capture did, which "Page Loaded" would hide
    Lines fieldList_;          // the hidden list of the last harvest
    Lines trace_;              // every attribute the harvests looked at, the last kTraceLimit of them
    // The test run: its capture folder (empty while none is going on), the position in the engine
    // list, and the categories ticked in the main window at its start.
    std::string testFolder_;
    int testIndex_ = 0;
    Lines testCategories_;
    std::atomic<bool> testStopped_{false};
    // The category chosen for each engine's tests: its position and text.
    std::map<std::string, std::pair<int, std::string>> testChoices_;

    QAction* NewDBM;
    QAction* LoadDBM;
    QAction* SaveDBM;
    QAction* SaveDBAsM;
    QAction* OpenEncryptedM;
    QAction* SaveEncryptedM;
    QAction* DBInfoM;
    QAction* ExitM;
    QAction* SubmitSaveM;
    QAction* CancelSubmissionM;
    QAction* CheckAllM;
    QAction* UncheckAllM;
    QAction* NewSiteM;
    QAction* AddSiteM;
    QAction* RemoveM;
    QGroupBox* SitesBox;
    QListWidget* EngineList;
    QTabWidget* Sheets;
    SourceSheet* Source;
    AttributesSheet* Attributes;
    CategoriesSheet* Categories;
    OptionsSheet* Options;
    VerificationSheet* Verification;

    std::unique_ptr<NewDatabaseWindow> newDatabase_;
    std::unique_ptr<SaveEngineDbWindow> save_;
    std::unique_ptr<OpenEngineDbWindow> open_;
    std::unique_ptr<HttpClient> downloadClient_;
    std::unique_ptr<BackgroundWork> download_; // Get Categories' download, gone before its client
    std::unique_ptr<BackgroundWork> testWork_; // a test submission, gone before its client
    std::unique_ptr<HttpClient> pageClient_;
    std::unique_ptr<BackgroundWork> pageWork_; // the submit page a proposal compares, gone before its client
    AnswerTextDialog* AnswerTexts;
};

} // namespace lodestar
