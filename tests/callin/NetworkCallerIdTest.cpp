/*
 * Tests the two network sources of caller numbers. NcidClient parses its server setting, takes a
 * number only from live call lines, connects to a local QTcpServer and reconnects after the server
 * drops it. CallWebhook checks raw HTTP requests and answers each with a status, handing out the
 * number only when the request is accepted. Its token is required when it listens on every
 * address. Both classes report numbers through a callerNumber signal, which the tests collect in
 * lists.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "callin/CallWebhook.h"
#include "callin/NcidClient.h"

using namespace lanze;

TEST(NcidClient, ServerSettingAndCallLines) {
    // Blanks around the setting are trimmed, and the port follows the last colon.
    const auto withPort = NcidClient::Server::parse(QStringLiteral(" 192.168.1.5:3334 "));
    ASSERT_TRUE(withPort);
    EXPECT_EQ(withPort->host, QStringLiteral("192.168.1.5"));
    EXPECT_EQ(withPort->port, 3334);
    // With no colon the default port is used.
    EXPECT_EQ(NcidClient::Server::parse(QStringLiteral("pbx"))->port, NcidClient::kDefaultPort);
    // Empty text, port 0 and a non-numeric port are all refused.
    EXPECT_FALSE(NcidClient::Server::parse(QString()));
    EXPECT_FALSE(NcidClient::Server::parse(QStringLiteral("pbx:0")));
    EXPECT_FALSE(NcidClient::Server::parse(QStringLiteral("pbx:x")));

    // Only "CID:" lines give a number, and fields are looked up by name. Call log lines, the
    // server banner, CIDINFO lines and an empty NMBR give none.
    const struct {
        const char* line;
        const char* number;  // nullptr: none
    } cases[] = {
        {"CID: *DATE*12122026*TIME*1405*LINE*-*NMBR*13800138000*MESG*NONE*NAME*NO NAME*", "13800138000"},
        {"CID: *NMBR*01088886666*DATE*12122026*", "01088886666"},  // fields found by name
        {"CIDLOG: *DATE*12112026*TIME*0900*LINE*-*NMBR*13900000000*MESG*NONE*NAME*X*", nullptr},
        {"200 Server: ncidd (NCID) 1.14", nullptr},
        {"CIDINFO: *LINE*-*RING*1*TIME*14:05:00*", nullptr},
        {"CID: *DATE*12122026*NMBR**NAME*X*", nullptr},
    };
    for (const auto& c : cases) {
        const auto n = NcidClient::numberOfLine(QString::fromUtf8(c.line));
        if (c.number) {
            EXPECT_EQ(n, QString::fromUtf8(c.number)) << c.line;
        } else {
            EXPECT_FALSE(n) << c.line;
        }
    }
}

TEST(NcidClient, CallsOpenAndADroppedServerIsFoundAgain) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // Uses a connection that is already pending or waits up to 5 s for one. The returned socket
    // belongs to the server as its child, which lets the test drop the client later.
    const auto serve = [&](const QByteArray& lines) {
        EXPECT_TRUE(server.hasPendingConnections() || server.waitForNewConnection(5000));
        QTcpSocket* s = server.nextPendingConnection();
        EXPECT_NE(s, nullptr);
        s->write(lines);
        s->flush();
        return s;
    };
    NcidClient client({QStringLiteral("127.0.0.1"), server.serverPort()});
    // A short first delay lets the reconnect happen within the waits below.
    client.setFirstRetryDelay(50);
    QStringList numbers;
    QObject::connect(&client, &NcidClient::callerNumber, [&](const QString& n) { numbers << n; });
    client.start();

    QTcpSocket* first = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 5000));
    // Of these lines, only the live CID with a number is expected to count. The log entry and the
    // out-of-area call give nothing, and "+86 138 0013 8000" arrives as its 11 digits.
    first = serve(
        "200 Server: ncidd (NCID) 1.14\r\n"
        "CIDLOG: *DATE*12112026*TIME*0900*LINE*-*NMBR*13900000000*MESG*NONE*NAME*X*\r\n"
        "300 End of call log\r\n"
        "CID: *DATE*12122026*TIME*1405*LINE*-*NMBR*+86 138 0013 8000*MESG*NONE*NAME*NO NAME*\r\n"
        "CID: *DATE*12122026*TIME*1406*LINE*-*NMBR*OUT-OF-AREA*MESG*NONE*NAME*NO NAME*\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !numbers.isEmpty(); }, 5000));
    // Receiving a number shows the client has passed from connecting to Connected.
    EXPECT_EQ(client.status(), NcidClient::Status::Connected);

    // The server goes away: the client waits, connects again, and takes the next call.
    first->disconnectFromHost();
    // The drop moves the client to WaitingToRetry before it dials again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.status() == NcidClient::Status::WaitingToRetry; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 5000));
    // This line ends with a bare "\n", so the client accepts either line ending.
    serve("200 Server\r\nCID: *NMBR*01088886666*\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return numbers.size() == 2; }, 5000));
    // Exactly two numbers: one from each connection.
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("13800138000"), QStringLiteral("01088886666")}));
}

TEST(CallWebhook, RequestsAreCheckedBeforeAnyNumberIsReported) {
    // The fields are port, address and token. Port 0 leaves the choice to the system.
    const CallWebhook open({0, QHostAddress::LocalHost, QString()});
    const CallWebhook guarded({0, QHostAddress::Any, QStringLiteral("s3cret")});
    // The form body below is "number=" (7) plus 13 characters plus CRLF (2), which makes 22 and
    // matches its Content-Length.
    const QByteArray form = "Content-Type: application/x-www-form-urlencoded\r\n";
    const struct {
        const char* what;
        const CallWebhook& hook;
        QByteArray request;
        int status;
        const char* number;
    } cases[] = {
        {"query", open, "POST /call?number=13800138000 HTTP/1.1\r\nHost: x\r\n\r\n", 200, "13800138000"},
        {"form body", open,
         "POST /call HTTP/1.1\r\n" + form + "Content-Length: 22\r\n\r\nnumber=010-8888-6666\r\n", 200,
         "01088886666"},
        {"plus encoded", open, "POST /call?number=%2B86+138+0013+8000 HTTP/1.1\r\n\r\n", 200, "13800138000"},
        {"not a number", open, "POST /call?number=13800abc HTTP/1.1\r\n\r\n", 400, nullptr},
        {"no number", open, "POST /call HTTP/1.1\r\n\r\n", 400, nullptr},
        {"script in the number", open, "POST /call?number=%3Cscript%3E HTTP/1.1\r\n\r\n", 400, nullptr},
        {"get", open, "GET /call?number=13800138000 HTTP/1.1\r\n\r\n", 405, nullptr},
        {"other path", open, "POST /calls?number=13800138000 HTTP/1.1\r\n\r\n", 404, nullptr},
        {"not http", open, "HELLO\r\n\r\n", 400, nullptr},
        {"token missing", guarded, "POST /call?number=13800138000 HTTP/1.1\r\n\r\n", 403, nullptr},
        {"token wrong", guarded, "POST /call?number=13800138000&token=s3cre HTTP/1.1\r\n\r\n", 403, nullptr},
        {"token in query", guarded, "POST /call?number=13800138000&token=s3cret HTTP/1.1\r\n\r\n", 200,
         "13800138000"},
        {"token as bearer", guarded,
         "POST /call?number=13800138000 HTTP/1.1\r\nAuthorization: Bearer s3cret\r\n\r\n", 200,
         "13800138000"},
    };
    for (const auto& c : cases) {
        // A null string stays null when a request is refused, and that is what the empty
        // expectation compares against.
        QString number;
        const auto a = c.hook.handle(c.request, &number);
        EXPECT_EQ(a.status, c.status) << c.what;
        EXPECT_EQ(number, c.number ? QString::fromUtf8(c.number) : QString()) << c.what;
    }
}

TEST(CallWebhook, AnsweredOverTheNetworkAndRefusedOnAnOpenAddressWithoutToken) {
    QString reason;
    CallWebhook unguarded({0, QHostAddress::Any, QString()});
    // Listening on every address with no token is refused, and a reason is given.
    EXPECT_FALSE(unguarded.start(&reason));
    EXPECT_FALSE(reason.isEmpty());

    CallWebhook hook({0, QHostAddress::LocalHost, QString()});
    ASSERT_TRUE(hook.start(&reason)) << reason.toStdString();
    QStringList numbers;
    QObject::connect(&hook, &CallWebhook::callerNumber, [&](const QString& n) { numbers << n; });
    // Opens a fresh connection for each request and writes the pieces 10 ms apart, so the server
    // sees separate reads. It then collects the reply until the server closes or a full header
    // block has arrived.
    const auto ask = [&](const QList<QByteArray>& pieces) {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, hook.port());
        EXPECT_TRUE(client.waitForConnected(5000));
        for (const QByteArray& piece : pieces) {
            client.write(piece);
            client.flush();
            QTest::qWait(10);
        }
        QByteArray reply;
        const bool done = QTest::qWaitFor(
            [&] {
                reply += client.readAll();
                return client.state() == QAbstractSocket::UnconnectedState || reply.contains("\r\n\r\n");
            },
            5000);
        EXPECT_TRUE(done);
        return reply;
    };
    // The request is cut mid-number and mid-header, so the server must buffer it until it is
    // whole.
    EXPECT_TRUE(ask({"POST /call?number=13800", "138000 HTTP/1.1\r\nHo", "st: x\r\n\r\n"})
                    .startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(ask({"POST /call?number=x HTTP/1.1\r\n\r\n"}).startsWith("HTTP/1.1 400"));
    // More bytes than kMaxRequestBytes with no header end is answered with 413.
    EXPECT_TRUE(ask({"POST /call HTTP/1.1\r\n" + QByteArray(CallWebhook::kMaxRequestBytes, 'a')})
                    .startsWith("HTTP/1.1 413"));
    // Only the first request was valid, so only its number was emitted.
    EXPECT_EQ(numbers, QStringList{QStringLiteral("13800138000")});
}
