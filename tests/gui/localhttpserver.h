#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>

namespace lodestar::test {

// A small HTTP/1.1 server on 127.0.0.1 for the browser tests: it serves fixed pages, answers
// everything else with 404, closes each connection after one answer and keeps every request it got.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path; // with the query
        QByteArray body;
    };

    LocalHttpServer();
    QString url(const QString& path) const;
    void setPage(const QByteArray& path, const QByteArray& html) { pages_.insert(path, html); }
    // Requests for `path` without its query, in arrival order.
    QList<Request> requestsFor(const QByteArray& path) const;

signals:
    void requestReceived();

private:
    void serve(QTcpSocket* socket);

    QTcpServer server_;
    QHash<QByteArray, QByteArray> pages_;
    QList<Request> requests_;
};

} // namespace lodestar::test
