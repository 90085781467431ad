/*
 * Answers HTTP requests on the loopback interface for tests. Each accepted socket gets a readyRead
 * handler. The handler gathers bytes until completeRequest finds the blank line after the headers
 * and a body of Content-Length bytes. serve then records the request and writes either a 200 with
 * the page stored for its path (query stripped) or a 404, and closes the connection. Partial input
 * waits on its own socket as a dynamic property, so requests on separate connections never mix.
 * requestsFor filters the recorded requests by path, and requestReceived fires after each answer.
 */
#include "localhttpserver.h"

#include <QTcpSocket>

namespace lodestar::test {

namespace {

// The whole request once it has arrived: headers and a body of Content-Length bytes.
bool completeRequest(const QByteArray& data, LocalHttpServer::Request& request) {
    // Without the blank line the headers are still arriving; returning false makes serve keep the
    // bytes and wait for the next read.
    const qsizetype headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0) return false;
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    // The request line, e.g. "POST /post HTTP/1.1", splits on spaces into method and target; fewer
    // than two parts counts as not yet complete.
    const QList<QByteArray> start = lines.first().trimmed().split(' ');
    if (start.size() < 2) return false;
    qsizetype length = 0;
    for (const auto& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        // Header names match case-insensitively; with no such header length stays 0, so a bodiless
        // GET is complete as soon as its headers are.
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    // Example: headers ending at offset 100 with Content-Length: 5 need at least 100 + 4 + 5 = 109
    // bytes; any bytes beyond the body are not kept.
    if (data.size() < headerEnd + 4 + length) return false;
    request = {start[0], start[1], data.mid(headerEnd + 4, length)};
    return true;
}

} // namespace

LocalHttpServer::LocalHttpServer() {
    // No port is given, so the system picks a free one and url() reads it back; failing to listen
    // aborts the run.
    if (!server_.listen(QHostAddress::LocalHost)) qFatal("cannot listen on 127.0.0.1");
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection, since one newConnection signal can stand for several.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            // deleteLater frees each socket once it closes, whether the peer or serve's
            // disconnectFromHost closed it.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LocalHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
}

QList<LocalHttpServer::Request> LocalHttpServer::requestsFor(const QByteArray& path) const {
    QList<Request> found;
    for (const auto& request : requests_)
        if (request.path.split('?').first() == path) found << request;
    return found;
}

void LocalHttpServer::serve(QTcpSocket* socket) {
    // Bytes of a request that has not fully arrived wait in the socket's property.
    QByteArray data = socket->property("pending").toByteArray() + socket->readAll();
    Request request;
    if (!completeRequest(data, request)) {
        socket->setProperty("pending", data);
        return;
    }
    // Cleared before answering, since this connection carries only this one request.
    socket->setProperty("pending", QByteArray());
    requests_ << request;

    const QByteArray path = request.path.split('?').first();
    const bool known = pages_.contains(path);
    // Unknown paths still get a body and a Content-Length, so the client sees a finished 404 page
    // rather than a dropped connection.
    const QByteArray body = known ? pages_.value(path) : QByteArray("not here");
    socket->write((known ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                  QByteArray("Content-Type: text/html; charset=utf-8\r\nContent-Length: ") +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    // Together with "Connection: close" this allows one request per connection; a client
    // reconnects for the next one.
    socket->disconnectFromHost();
    // Emitted after the request is recorded, so a slot connected to it already sees the new entry
    // in requestsFor.
    emit requestReceived();
}

} // namespace lodestar::test
