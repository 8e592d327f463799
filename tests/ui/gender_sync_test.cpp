// SPDX-License-Identifier: GPL-3.0-or-later
// Contacts kept on a CardDAV server (Radicale on this machine) and synced into the store with
// vdirsyncer: the reminder names them, and a gender set in the window goes back to the server
// with nothing else of the card changed.
#include "gender_window_fixture.h"
#include "program_run.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>

namespace wfw {
namespace {

// "Herr" in the name tells the reminder the gender, so it can write "seinen" with no X-GENDER
// line.
const QByteArray kMax = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:max-mustermann\r\nFN:Herr Max "
                        "Mustermann\r\nN:Mustermann;Max;;;\r\nBDAY:1980-12-14\r\nTEL;TYPE=CELL:"
                        "0171 555666\r\nEND:VCARD\r\n";
// Nothing here tells the gender, so the first reminder has to stay neutral. The note is long
// enough to be folded, which puts a continued line through the whole round trip.
const QByteArray kAnna = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:anna-schmidt\r\nFN:Anna "
                         "Schmidt\r\nN:Schmidt;Anna;;;\r\nBDAY:1980-12-15\r\nORG:Muster "
                         "GmbH\r\nNOTE:Eine Notiz\\, lang genug\\, dass der Server sie auf zwei "
                         "Zeilen faltet und so zurückgibt\r\nEND:VCARD\r\n";

// Runs a CardDAV server of its own for each test. Contacts travel from Http() to the server,
// through Vdirsyncer() into the local folder, and back the same way after the window has changed
// them.
class Sync : public GenderWindowTest {
  protected:
    void SetUp() override {
        SetUpFolders();
        environment = QProcessEnvironment::systemEnvironment();
        // Home and the XDG folders point into the test's own tree, so neither tool picks up the
        // settings of the user who runs the tests.
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        // Variable names are case-sensitive and programs read either spelling, so both go. A proxy
        // would get in the way of requests to 127.0.0.1.
        for (const char *proxy :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            environment.remove(QString::fromLatin1(proxy));
        // The environment above reaches child processes only; the requests made in this process
        // need their own setting.
        manager.setProxy(QNetworkProxy::NoProxy);
        // Comes last, since the server is started with the environment prepared above.
        StartServer();
    }
    void TearDown() override {
        // Asks first and kills after 10 s. The server has to be gone before the base class tears
        // down, as its collections lie in the test's folder.
        server.terminate();
        if (!server.waitForFinished(10000))
            server.kill();
        server.waitForFinished();
        GenderWindowTest::TearDown();
    }

    // Radicale on a free port of 127.0.0.1, its collections in the test's folder.
    void StartServer() {
        QTcpServer probe;
        // Port 0 lets the system pick a free port. The probe is closed again so that the server
        // can bind that number.
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
        probe.close();
        const QString config = dir.path() + QStringLiteral("/radicale.conf");
        // No password is checked, but the user name still counts: owner_only gives "anna" access
        // to what lies under /anna/.
        WriteBytes(config, QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n[auth]\ntype = none\n"
                                          "[rights]\ntype = owner_only\n[storage]\n"
                                          "filesystem_folder = %2/radicale\n[web]\ntype = none\n")
                               .arg(port)
                               .arg(dir.path())
                               .toUtf8());
        server.setProcessEnvironment(environment);
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(QStringLiteral("radicale"), {QStringLiteral("--config"), config});
        ASSERT_TRUE(server.waitForStarted());
        // Up once it takes connections.
        for (int attempt = 0; attempt < 300; ++attempt) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            if (socket.waitForConnected(100))
                return;
            // A server that has ended, for example over its configuration, fails the test now and
            // not after all the rounds.
            ASSERT_EQ(server.state(), QProcess::Running) << "radicale ended";
            QTest::qWait(100);
        }
        FAIL() << "radicale does not answer";
    }

    // One request to the server as the user "anna"; the body of the answer.
    QByteArray Http(const QByteArray &verb, const QString &path, const QByteArray &body = {},
                    int expectedStatus = 200) {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
        // The credentials go out with the first request, without waiting for the server to ask for
        // them.
        request.setRawHeader("Authorization", "Basic " + QByteArray("anna:geheim").toBase64());
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              verb == "MKCOL" ? "application/xml" : "text/vcard; charset=utf-8");
        QNetworkReply *reply = manager.sendCustomRequest(request, verb, body);
        // The reply arrives asynchronously; the local loop runs until it is finished, so callers
        // can use the result directly.
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // Not fatal, because ASSERT_ macros need a function that returns void.
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  expectedStatus)
            << verb.toStdString() << " " << path.toStdString();
        const QByteArray answer = reply->readAll();
        // The caller owns the reply, and deleteLater() frees it once control is back in an event
        // loop.
        reply->deleteLater();
        return answer;
    }

    void Vdirsyncer(const QStringList &arguments) {
        const QString config = dir.path() + QStringLiteral("/vdirsyncer.conf");
        // "collections = null" pairs the two storages directly, the folder with the one address
        // book. The status folder outlives each call, so a later sync can tell which side has
        // changed.
        WriteBytes(config, QStringLiteral("[general]\nstatus_path = \"%1/vdirsyncer-status/\"\n\n"
                                          "[pair kontakte]\na = \"lokal\"\nb = \"server\"\n"
                                          "collections = null\n\n"
                                          "[storage lokal]\ntype = \"filesystem\"\n"
                                          "path = \"%2/\"\nfileext = \".vcf\"\n\n"
                                          "[storage server]\ntype = \"carddav\"\n"
                                          "url = \"http://127.0.0.1:%3/anna/kontakte/\"\n"
                                          "username = \"anna\"\npassword = \"geheim\"\n")
                               .arg(dir.path(), folder)
                               .arg(port)
                               .toUtf8());
        QProcess process;
        QProcessEnvironment withConfig = environment;
        withConfig.insert(QStringLiteral("VDIRSYNCER_CONFIG"), config);
        process.setProcessEnvironment(withConfig);
        process.start(QStringLiteral("vdirsyncer"), arguments);
        // Closes standard input, so a question from the tool meets end of file and does not wait
        // for an answer.
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << "vdirsyncer " << arguments.join(' ').toStdString()
                                         << ": " << process.readAllStandardOutput().toStdString()
                                         << process.readAllStandardError().toStdString();
    }

    QProcessEnvironment environment;
    QProcess server;
    // 0 until StartServer() has found a free one.
    quint16 port = 0;
    QNetworkAccessManager manager;
};

TEST_F(Sync, GenderSetInTheWindowReachesTheServerAndNothingElseChanges) {
    // The user's address book on the server, with two contacts.
    Http("MKCOL", QStringLiteral("/anna/kontakte/"),
         "<?xml version=\"1.0\"?><mkcol xmlns=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\">"
         "<set><prop><resourcetype><collection/><C:addressbook/></resourcetype>"
         "<displayname>Kontakte</displayname></prop></set></mkcol>",
         201);
    Http("PUT", QStringLiteral("/anna/kontakte/max-mustermann.vcf"), kMax, 201);
    Http("PUT", QStringLiteral("/anna/kontakte/anna-schmidt.vcf"), kAnna, 201);
    // The server may write a card differently from how it was sent, for instance fold its lines.
    // Later comparisons therefore start from its own answer and not from kAnna.
    const QByteArray onServer = Http("GET", QStringLiteral("/anna/kontakte/anna-schmidt.vcf"));
    const QByteArray maxOnServer = Http("GET", QStringLiteral("/anna/kontakte/max-mustermann.vcf"));
    ASSERT_TRUE(onServer.contains("Muster GmbH")) << onServer.toStdString();

    // vdirsyncer wants a pair discovered before its first sync.
    Vdirsyncer({QStringLiteral("discover")});
    Vdirsyncer({QStringLiteral("sync")});
    ASSERT_EQ(QDir(folder).entryList({QStringLiteral("*.vcf")}).size(), 2);

    ProgramFolder program;
    const QMap<QString, QString> store{{QStringLiteral("WIEGENFESTWACHT_PIM_DIR"), root}};
    // The day is fixed, so the ages and "Heute" hold whenever the test runs: 2025 - 1980 = 45.
    const ProgramResult before =
        program.run({QStringLiteral("/o")}, QStringLiteral("2025-12-14"), store);
    EXPECT_EQ(before.exitCode, 0) << before.err.toStdString();
    EXPECT_TRUE(before.out.contains(
        QStringLiteral("Heute, am 14.12.2025, hat Herr Max Mustermann seinen 45. Geburtstag !")))
        << before.out.toStdString();
    // The neutral "den" shows that the gender is still unknown; the last run expects "Frau" and
    // "ihren" instead.
    EXPECT_TRUE(before.out.contains(QStringLiteral("Anna Schmidt den 45. Geburtstag !")))
        << before.out.toStdString();

    Open();
    Choose(QStringLiteral("Anna Schmidt"));
    Click("femaleButton");
    Click("backButton");
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();

    // Only the local card has changed since the last sync, so it is carried up to the server.
    Vdirsyncer({QStringLiteral("sync")});
    const QByteArray synced = Http("GET", QStringLiteral("/anna/kontakte/anna-schmidt.vcf"));
    // Every line of the card as the server held it stays, in its order; one line is new.
    QList<QByteArray> lines = synced.split('\n');
    // Splitting at the line feed leaves the carriage return on each line, so the searched text
    // ends in one.
    const qsizetype gender = lines.indexOf("X-GENDER:Female\r");
    // Fatal, because removeAt() below needs a valid index and indexOf() gives -1 when the line is
    // missing.
    ASSERT_GE(gender, 0) << synced.toStdString();
    lines.removeAt(gender);
    EXPECT_EQ(lines, onServer.split('\n')) << synced.toStdString();
    EXPECT_EQ(Http("GET", QStringLiteral("/anna/kontakte/max-mustermann.vcf")), maxOnServer);

    // Same day and same store as the first run, so the new wording can only come from the gender
    // set in between.
    const ProgramResult after =
        program.run({QStringLiteral("/o")}, QStringLiteral("2025-12-14"), store);
    EXPECT_TRUE(after.out.contains(
        QStringLiteral("Morgen, am 15.12.2025, hat Frau Anna Schmidt ihren 45. Geburtstag !")))
        << after.out.toStdString();
}

} // namespace
} // namespace wfw
