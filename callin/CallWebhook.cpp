/*
 * Serves the call webhook over raw TCP. Each accepted socket gets a WebhookRequest that buffers
 * bytes until the head and the declared body have arrived, then passes exactly those bytes to
 * CallWebhook::handle, writes the response and closes. handle parses the request line, path,
 * method, headers, query and form body, checks the token and normalises the number. Only a 200
 * answer carries a number, which report turns into the callerNumber signal after the reply has
 * been written.
 */
#include "callin/CallWebhook.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>

#include "core/text/PhoneNumber.h"

namespace lanze {

namespace {
// Reason phrases for the statuses that handle and read produce; any other code gets the generic
// "Error".
QByteArray statusText(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 413:
            return "Payload Too Large";
        default:
            return "Error";
    }
}

// Builds the whole reply in one buffer; Content-Length is the body's byte size, and Connection:
// close matches the socket being shut after this one answer.
QByteArray response(const CallWebhook::Answer& a) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + statusText(a.status) + "\r\n";
    if (a.status == 405) {
        out += "Allow: POST\r\n";
    }
    out += "Content-Type: text/plain; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
           QByteArray::number(a.body.size()) + "\r\n\r\n" + a.body;
    return out;
}

// Compares without stopping at the first difference, so the time taken tells nothing about the token.
bool sameToken(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    }
    return diff == 0;
}

// Form encoding: "+" stands for a blank and "%2B" for a plus sign (QUrlQuery alone keeps "+" as it is,
// which would glue "+86+138..." into no number at all).
QString formDecoded(const QByteArray& encoded) {
    QByteArray text = encoded;
    // The bytes are read as UTF-8 only after this replacement; the percent escapes are decoded
    // later, where the items are read with QUrl::FullyDecoded.
    text.replace('+', "%20");
    return QString::fromUtf8(text);
}

// Where the head ends, or -1 while it is incomplete.
qsizetype headEnd(const QByteArray& request) {
    // The blank line after the headers; the body starts four bytes past this index.
    return request.indexOf("\r\n\r\n");
}

// The declared body length; -1 when absent, -2 when malformed.
qsizetype contentLength(const QByteArray& head) {
    // The first Content-Length line wins; a negative or non-numeric value gives -2, so read
    // answers 400 rather than guessing a length.
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length") {
            bool ok = false;
            const qlonglong n = line.mid(colon + 1).trimmed().toLongLong(&ok);
            return ok && n >= 0 ? qsizetype(n) : -2;
        }
    }
    return -1;
}
}  // namespace

CallWebhook::CallWebhook(Settings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {
    connect(&server_, &QTcpServer::newConnection, this, &CallWebhook::onConnection);
}

bool CallWebhook::start(QString* reason) {
    // A non-loopback address with an empty or blank token is refused before listening, so other
    // hosts are only ever served with a token; reason must point to a string.
    if (!settings_.address.isLoopback() && settings_.token.trimmed().isEmpty()) {
        *reason = QStringLiteral("网络来电接口开在本机以外的地址上时必须设置令牌（网络来电令牌）");
        return false;
    }
    if (!server_.listen(settings_.address, settings_.port)) {
        *reason = server_.errorString();
        return false;
    }
    return true;
}

CallWebhook::Answer CallWebhook::handle(const QByteArray& request, QString* number) const {
    // The checks run in a fixed order: complete head, request line, path (404), method (405),
    // token (403), number (400).
    const qsizetype end = headEnd(request);
    if (end < 0) {
        return {400, "incomplete request\n"};
    }
    const QByteArray head = request.left(end);
    const QByteArray body = request.mid(end + 4);
    const QList<QByteArray> lines = head.split('\n');
    // The request line must be exactly three space-separated parts, e.g. "POST /call?number=123
    // HTTP/1.1".
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/1.")) {
        return {400, "bad request line\n"};
    }
    const QByteArray target = requestLine.at(1);
    const qsizetype question = target.indexOf('?');
    const QByteArray path = question < 0 ? target : target.left(question);
    if (path != "/call") {
        return {404, "only /call is served\n"};
    }
    if (requestLine.at(0) != "POST") {
        return {405, "use POST\n"};
    }

    // Header names are lower-cased for lookup; a repeated header keeps its last value.
    QHash<QByteArray, QByteArray> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0) {
            headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
        }
    }
    // Query parameters come first and form-body items are appended after them; queryItemValue
    // returns the first match, so a number or token in the query takes precedence over one in the
    // body.
    QUrlQuery params(formDecoded(question < 0 ? QByteArray() : target.mid(question + 1)));
    if (headers.value("content-type").toLower().startsWith("application/x-www-form-urlencoded")) {
        const QUrlQuery form(formDecoded(body.trimmed()));
        for (const auto& [key, value] : form.queryItems(QUrl::FullyDecoded)) {
            params.addQueryItem(key, value);
        }
    }

    const QByteArray token = settings_.token.trimmed().toUtf8();
    // No configured token means no check at all.
    if (!token.isEmpty()) {
        QByteArray given = params.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).toUtf8();
        const QByteArray authorization = headers.value("authorization");
        // A Bearer header replaces any token parameter; the seven characters skipped are "bearer
        // ".
        if (authorization.toLower().startsWith("bearer ")) {
            given = authorization.mid(7).trimmed();
        }
        if (!sameToken(given, token)) {
            return {403, "wrong or missing token\n"};
        }
    }

    const QString typed = params.queryItemValue(QStringLiteral("number"), QUrl::FullyDecoded).trimmed();
    const QString normalised = PhoneNumber::normalise(typed);
    // Fewer than three characters after normalising, or more than PhoneNumber::kMaxTyped, is
    // rejected, so an empty result also gets 400.
    if (normalised.size() < 3 || normalised.size() > PhoneNumber::kMaxTyped) {
        return {400, "number=... must be a telephone number\n"};
    }
    *number = normalised;
    return {200, "OK\n"};
}

namespace {
// One client's request: gathered until complete, too large or too slow, then answered once and closed.
class WebhookRequest : public QObject {
  public:
    // The socket is the parent, so this object goes with it; the socket deletes itself once
    // disconnected, and the single-shot timer aborts it after kRequestTimeoutMs whether or not
    // anything arrived.
    WebhookRequest(QTcpSocket* socket, CallWebhook& hook) : QObject(socket), socket_(socket), hook_(hook) {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, socket_, &QTcpSocket::abort);
        connect(socket_, &QTcpSocket::readyRead, this, &WebhookRequest::read);
        connect(socket_, &QTcpSocket::disconnected, socket_, &QObject::deleteLater);
        timer_.start(CallWebhook::kRequestTimeoutMs);
    }

  private:
    void read() {
        // Data that comes after the answer is still read off the socket, then dropped.
        const QByteArray more = socket_->readAll();
        if (answered_) {
            return;
        }
        buffer_ += more;
        // The size cap applies to the raw buffer before the head is even found, so an endless head
        // is stopped too.
        if (buffer_.size() > CallWebhook::kMaxRequestBytes) {
            answer({413, "request too large\n"}, QString());
            return;
        }
        const qsizetype end = headEnd(buffer_);
        if (end < 0) {
            return;  // the head goes on
        }
        const qsizetype length = contentLength(buffer_.left(end));
        if (length == -2) {
            answer({400, "bad Content-Length\n"}, QString());
            return;
        }
        // A missing Content-Length counts as an empty body. For example, a head ending at index
        // 100 with Content-Length 20 needs 124 bytes, and only those 124 are passed to handle.
        const qsizetype wanted = end + 4 + std::max<qsizetype>(length, 0);
        if (buffer_.size() < wanted) {
            return;  // the body goes on
        }
        QString number;
        const CallWebhook::Answer a = hook_.handle(buffer_.left(wanted), &number);
        answer(a, a.status == 200 ? number : QString());
    }

    void answer(const CallWebhook::Answer& a, const QString& number) {
        // Marked answered first so any later readyRead is dropped; the number is reported only
        // after the reply is queued and the close has begun.
        answered_ = true;
        timer_.stop();
        socket_->write(response(a));
        socket_->disconnectFromHost();
        if (!number.isEmpty()) {
            hook_.report(number);
        }
    }

    QTcpSocket* socket_;
    CallWebhook& hook_;
    QTimer timer_;
    QByteArray buffer_;
    bool answered_ = false;
};
}  // namespace

// WebhookRequest calls this only with the number of a 200 answer.
void CallWebhook::report(const QString& number) {
    emit callerNumber(number);
}

void CallWebhook::onConnection() {
    // Takes every pending connection per signal; each request object is owned by its socket.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        new WebhookRequest(socket, *this);
    }
}

}  // namespace lanze
