#include "sitemapimportrun.h"

#include "core/error.h"

#include <QProgressBar>
#include <QPushButton>

namespace lodestar {

SitemapImportRun::SitemapImportRun(QProgressBar* progress, QPushButton* cancel, QPushButton* start,
                                   QObject* parent)
    : QObject(parent)
    , progress_(progress)
    , cancel_(cancel)
    , start_(start) {
    connect(cancel_, &QPushButton::clicked, this, &SitemapImportRun::cancel);
    show(false);
}

SitemapImportRun::~SitemapImportRun() = default;

void SitemapImportRun::show(bool running) {
    // The bar takes the button's place, which leaves it room for its text.
    progress_->setVisible(running);
    cancel_->setVisible(running);
    start_->setVisible(!running);
}

void SitemapImportRun::showProgress(const SitemapProgress& at) {
    // The bar fills with the sitemaps an index names and read so far, and says the pages found; a plain
    // sitemap has no count of documents to go by, so the bar only says that work goes on.
    progress_->setRange(0, static_cast<int>(at.sitemapsNamed));
    progress_->setValue(static_cast<int>(at.sitemapsRead));
    progress_->setFormat(tr("%1 pages").arg(at.pages));
    progress_->setToolTip(at.sitemapsNamed > 0
                              ? tr("%1 of %2 sitemaps read").arg(at.sitemapsRead).arg(at.sitemapsNamed)
                              : QString());
}

bool SitemapImportRun::start(const std::string& source, const std::string& siteUrl,
                             const ConnectionSettings& connection, Done done, Failed failed) {
    if (work_.busy()) return false;
    importer_ = std::make_unique<SitemapImporter>(siteUrl, connection);
    importer_->onProgress = [this](const SitemapProgress& at) {
        QMetaObject::invokeMethod(
            this, [this, at] { showProgress(at); }, Qt::QueuedConnection);
    };
    auto result = std::make_shared<SitemapImport>();
    auto error = std::make_shared<std::string>();
    cancelled_ = false;
    SitemapImporter* importer = importer_.get();
    showProgress({});
    show(true);
    return work_.start(
        [importer, source, result, error] {
            try {
                *result = importer->run(source);
            } catch (const ImportCancelled&) {
            } catch (const std::exception& e) {
                *error = e.what();
                if (error->empty()) *error = "The sitemap could not be imported.";
            }
        },
        [this, result, error, done = std::move(done), failed = std::move(failed)] {
            show(false);
            if (cancelled_) return;
            if (!error->empty())
                failed(*error);
            else
                done(*result);
        },
        [importer] { importer->cancel(); });
}

void SitemapImportRun::cancel() {
    if (!work_.busy()) return;
    cancelled_ = true;
    work_.cancel();
}

} // namespace lodestar
