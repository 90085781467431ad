#pragma once
// "Import Sitemap..." on a worker thread: the Pages box's progress bar shows how far the import is and
// its Cancel ends it while the window answers input; the pages found come back on the window's thread.
#include "data/settings.h"
#include "submit/sitemap.h"
#include "widgets/backgroundwork.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QProgressBar;
class QPushButton;

namespace lodestar {

class SitemapImportRun : public QObject {
    Q_OBJECT
public:
    // `progress` and `cancel` are shown while an import runs, in place of `start`.
    SitemapImportRun(QProgressBar* progress, QPushButton* cancel, QPushButton* start, QObject* parent);
    ~SitemapImportRun() override;

    using Done = std::function<void(SitemapImport& imported)>;
    using Failed = std::function<void(const std::string& message)>;
    // Imports `source` for the site at `siteUrl`; `done` or `failed` follows on this thread, neither after
    // a cancel. False while an import runs. Throws Error for a site URL that is no address.
    bool start(const std::string& source, const std::string& siteUrl, const ConnectionSettings& connection,
               Done done, Failed failed);
    bool busy() const { return work_.busy(); }
    // Ends the import going on; what it found is dropped, even when it had just ended.
    void cancel();

private:
    void show(bool running);
    void showProgress(const SitemapProgress& at);

    QProgressBar* progress_;
    QPushButton* cancel_;
    QPushButton* start_;
    // Declared before the work, which is ended first when this goes.
    std::unique_ptr<SitemapImporter> importer_;
    bool cancelled_ = false;
    BackgroundWork work_;
};

} // namespace lodestar
