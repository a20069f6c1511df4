// The settings store: the settings key in its REGEDIT4 file, read and written
// through accessors as the programs use them, also by several processes at
// once and by writers killed in the middle of a write.
#include "regfile.h"
#include "registry.h"
#include "settingskey.h"
#include "toolkiterror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <variant>
#include <vector>

using namespace platform;

struct Write {
    QString name;
    std::variant<QString, qint32> value;
};
using Writes = QList<Write>;
Q_DECLARE_METATYPE(Writes)

namespace {

const QByteArray header = "REGEDIT4\r\n\r\n";
const QByteArray keyLine = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik\\Zelvora 2\\Sprache]\r\n";
const QString language = SettingsKey::language;
const QString style = SettingsKey::style;
const QString number = SettingsKey::number;

// A settings file whose key holds these value lines.
QByteArray hiveWith(const QByteArray& values)
{
    return header + keyLine + values + "\r\n";
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool putFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
        && file.write(bytes) == bytes.size();
}

// One access as the programs make it: open the settings key, creating it
// when missing and not testing the result, then the operations.
void access(const std::function<void(Registry&)>& operations)
{
    Registry reg;
    reg.setRootKey(RootKey::LocalMachine);
    reg.OpenKey(SettingsKey::path, true);
    operations(reg);
}

QString stored(const QString& name)
{
    QString value;
    access([&](Registry& reg) { value = reg.ReadString(name); });
    return value;
}

// The message of the access's failure; empty when it succeeds.
QString failureOf(const std::function<void(Registry&)>& operations)
{
    try {
        access(operations);
    } catch (const RegistryError& e) {
        return e.message();
    }
    return {};
}

// The start-up read followed by a language switch, in one access, summed up.
QString readThenWrite()
{
    Registry reg;
    reg.setRootKey(RootKey::LocalMachine);
    const bool opened = reg.OpenKey(SettingsKey::path, true);
    const QString storedLanguage = reg.ReadString(language);
    const QString storedStyle = reg.ReadString(style);
    QString failure;
    try {
        reg.WriteString(language, QStringLiteral("Deutsch"));
    } catch (const RegistryError& e) {
        failure = e.message();
    }
    return QStringLiteral("%1, '%2', '%3', %4")
        .arg(opened ? "open" : "not open", storedLanguage, storedStyle, failure);
}

// What readThenWrite() gives when the key cannot be opened with full access.
const QString denied = QStringLiteral("not open, '', '', Fehler beim Setzen der Daten für 'Schlüssel'");

const QString cannotSwitchUser = QStringLiteral("cannot become nobody");

// Runs the check as the user nobody when the test runs as root, for whom
// permissions forbid nothing; the result comes back through a pipe.
QString asUnprivilegedUser(const std::function<QString()>& check)
{
    if (::geteuid() != 0)
        return check();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return QStringLiteral("no pipe");
    const passwd* nobody = ::getpwnam("nobody");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const bool switched = nobody && ::setgroups(0, nullptr) == 0
            && ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0;
        const QByteArray result = (switched ? check() : cannotSwitchUser).toUtf8();
        const bool sent = ::write(pipeEnds[1], result.constData(), size_t(result.size())) == result.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    QByteArray result;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, n);
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    return QString::fromUtf8(result);
}

QString fullKey()
{
    return QStringLiteral("HKEY_LOCAL_MACHINE\\") + SettingsKey::path;
}

using Processes = std::vector<std::unique_ptr<QProcess>>;

// Writer processes, one per name, each writing its value count times (0: until killed).
Processes startWriters(const QStringList& names, int count, int length)
{
    Processes writers;
    for (const QString& name : names) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writers.back()->start(QStringLiteral(SETTINGS_WRITER),
                              {name, QString::number(count), QString::number(length)});
    }
    for (auto& writer : writers)
        writer->waitForStarted();
    return writers;
}

} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { home_ = qgetenv("HOME"); }
    void init();
    void cleanup() { qputenv("HOME", home_); }

    void hivePathFollowsXdg_data();
    void hivePathFollowsXdg();
    void openKey_data();
    void openKey();
    void readString_data();
    void readString();
    void write_data();
    void write();
    void refusedWriteKeepsEarlierWrites_data();
    void refusedWriteKeepsEarlierWrites();
    void unwritableKey_data();
    void unwritableKey();
    void malformedFileIsNeverTouched_data();
    void malformedFileIsNeverTouched();
    void concurrentWritersLoseNothing();
    void killedWritersLeaveWholeFile();

private:
    QByteArray home_;
    std::unique_ptr<QTemporaryDir> config_;
};

// Every test starts without a settings file, in a folder of its own.
void TestSettingsStore::init()
{
    config_ = std::make_unique<QTemporaryDir>();
    QVERIFY(config_->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_->path()));
}

void TestSettingsStore::hivePathFollowsXdg_data()
{
    QTest::addColumn<QByteArray>("xdg");   // null: unset
    QTest::addColumn<QString>("expected");
    QTest::newRow("set") << QByteArray("/srv/conf") << "/srv/conf/Brumvik/Zelvora 2.reg";
    QTest::newRow("unset") << QByteArray() << "/home/tester/.config/Brumvik/Zelvora 2.reg";
    QTest::newRow("empty") << QByteArray("") << "/home/tester/.config/Brumvik/Zelvora 2.reg";
}

void TestSettingsStore::hivePathFollowsXdg()
{
    QFETCH(QByteArray, xdg);
    QFETCH(QString, expected);
    qputenv("HOME", "/home/tester");
    if (xdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", xdg);
    QCOMPARE(hivePath(), expected);
}

void TestSettingsStore::openKey_data()
{
    QTest::addColumn<QByteArray>("before");   // null: no file
    QTest::addColumn<bool>("canCreate");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QByteArray>("after");    // null: no file

    const QByteArray empty = header + keyLine + "\r\n";
    const QByteArray parent = header + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik]\r\n\"x\"=\"y\"\r\n\r\n";
    const QByteArray unterminated = header + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Anders]";
    const QByteArray held = hiveWith("\"Style\"=\"Wolken\"\r\n");
    const QByteArray subkey = header + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik\\Zelvora 2\\Sprache\\Alt]\r\n\r\n";
    const QByteArray otherCase = "REGEDIT4\n\n[hkey_local_machine\\software\\brumvik\\ZELVORA 2\\sprache]\n";

    QTest::newRow("no file: the first access makes an empty key") << QByteArray() << true << true << empty;
    QTest::newRow("no file, not created") << QByteArray() << false << false << QByteArray();
    QTest::newRow("key with values") << held << true << true << held;
    QTest::newRow("key in other case") << otherCase << false << true << otherCase;
    QTest::newRow("only a key below it") << subkey << false << true << subkey;
    QTest::newRow("only its parent") << parent << false << false << parent;
    QTest::newRow("only its parent, created") << parent << true << true << parent + keyLine + "\r\n";
    QTest::newRow("file without final line end")
        << unterminated << true << true << unterminated + "\r\n\r\n" + keyLine + "\r\n";
}

void TestSettingsStore::openKey()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, canCreate);
    QFETCH(bool, opened);
    QFETCH(QByteArray, after);
    if (!before.isNull())
        QVERIFY(putFile(hivePath(), before));

    Registry reg;
    reg.setRootKey(RootKey::LocalMachine);
    QCOMPARE(reg.OpenKey(SettingsKey::path, canCreate), opened);
    QCOMPARE(QFileInfo::exists(hivePath()), !after.isNull());
    QCOMPARE(contents(hivePath()), after);
}

void TestSettingsStore::readString_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("failure");

    const QString none;
    QTest::newRow("REG_SZ, name with 0xFC") << hiveWith("\"Schl\xfcssel\"=\"Deutsch\"\r\n") << language << "Deutsch" << none;
    QTest::newRow("missing value") << hiveWith("\"Style\"=\"Wolken\"\r\n") << language << "" << none;
    QTest::newRow("REG_EXPAND_SZ") << hiveWith("\"Schl\xfcssel\"=hex(2):45,6e,67,6c,69,73,63,68,00\r\n")
                                   << language << "Englisch" << none;
    QTest::newRow("cut at the first zero byte")
        << hiveWith("\"Schl\xfcssel\"=hex(1):44,65,75,74,73,63,68,00,6d,65,68,72,00\r\n") << language << "Deutsch" << none;
    QTest::newRow("REG_SZ without data") << hiveWith("\"Style\"=hex(1):\r\n") << style << "" << none;
    QTest::newRow("empty text") << hiveWith("\"Style\"=\"\"\r\n") << style << "" << none;
    QTest::newRow("REG_BINARY without data") << hiveWith("\"Style\"=hex:\r\n") << style << "" << none;
    QTest::newRow("REG_DWORD") << hiveWith("\"Style\"=dword:00000001\r\n") << style << ""
                               << "Ungültiger Datentyp für 'Style'";
    QTest::newRow("REG_MULTI_SZ") << hiveWith("\"Style\"=hex(7):57,00,00\r\n") << style << ""
                                  << "Ungültiger Datentyp für 'Style'";
    QTest::newRow("lower case kept") << hiveWith("\"Style\"=\"standard\"\r\n") << style << "standard" << none;
    QTest::newRow("escaped backslash and quote") << hiveWith("\"Style\"=\"C:\\\\W \\\"x\\\"\"\r\n") << style
                                                 << "C:\\W \"x\"" << none;
    QTest::newRow("Windows-1252 text") << hiveWith("\"Style\"=\"\x80 \x9f \xe4\"\r\n") << style
                                       << QString::fromUtf8("€ Ÿ ä") << none;
    QTest::newRow("name in other case") << hiveWith("\"SCHL\xdcSSEL\"=\"Deutsch\"\r\n") << language << "Deutsch" << none;
    QTest::newRow("key in other case")
        << QByteArray("REGEDIT4\r\n\r\n[hkey_local_machine\\software\\brumvik\\zelvora 2\\SPRACHE]\r\n\"Style\"=\"Wolken\"\r\n")
        << style << "Wolken" << none;
    QTest::newRow("the later of two") << hiveWith("\"Style\"=\"Wolken\"\r\n\"style\"=\"Standard\"\r\n")
                                      << style << "Standard" << none;
    QTest::newRow("in the parent key only")
        << QByteArray(header + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik\\Zelvora 2]\r\n\"Style\"=\"Wolken\"\r\n\r\n"
                      + keyLine)
        << style << "" << none;
    QTest::newRow("bytes on continued lines, LF line ends")
        << QByteArray("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik\\Zelvora 2\\Sprache]\n"
                      "\"Schl\xfcssel\" = hex(2):\\\n  45,6e,67,6c,\\\n\t69,73,63,68,00\n")
        << language << "Englisch" << none;
}

void TestSettingsStore::readString()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QFETCH(QString, failure);
    QVERIFY(putFile(hivePath(), file));

    QString value;
    QCOMPARE(failureOf([&](Registry& reg) { value = reg.ReadString(name); }), failure);
    QCOMPARE(value, expected);
    QCOMPARE(contents(hivePath()), file);
}

void TestSettingsStore::write_data()
{
    QTest::addColumn<QByteArray>("before");   // null: no file
    QTest::addColumn<Writes>("writes");
    QTest::addColumn<QByteArray>("after");

    const QByteArray setupEnglish = hiveWith("\"Schl\xfcssel\"=\"Englisch\"\r\n\"Style\"=\"Standard\"\r\n"
                                             "\"Zahl\"=dword:ffffffff\r\n");
    QTest::newRow("setup tool's English, no file")
        << QByteArray() << Writes{{language, "Englisch"}, {style, "Standard"}, {number, -1}} << setupEnglish;
    QByteArray viewerEnglish = setupEnglish;
    viewerEnglish.replace("dword:ffffffff", "dword:0000007b");
    QTest::newRow("viewer's English after it")
        << setupEnglish << Writes{{language, "Englisch"}, {number, 123}} << viewerEnglish;

    const QByteArray foreign =
        "REGEDIT4\r\n\r\n; by hand\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik]\n@=\"Hersteller\"\n\n" + keyLine
        + "\"Schl\xfcssel\"=\"Deutsch\"\r\n\"Style\"=\"Standard\"\r\n\"Zahl\"=dword:0000007B\r\n"
          "\"Fenster\"=hex(b):10,27,00,00,00,00,00,00\r\n\"Liste\"=hex(7):61,00,62,00,\\\r\n  00\r\n"
          "\"Pfad\"=hex(2):25,54,45,4d,50,25,00\r\n\r\n"
          "[HKEY_CURRENT_USER\\Software\\Anders]\r\n\"x\"=hex:\r\n\"y\"=hex(0):01\r\n";
    QTest::newRow("foreign keys and values kept")
        << foreign << Writes{{style, "Wolken"}}
        << QByteArray(foreign).replace("\"Style\"=\"Standard\"", "\"Style\"=\"Wolken\"");

    const QByteArray sections = header + keyLine + "\"Schl\xfcssel\"=\"Deutsch\"\r\n; Notiz\r\n"
        + "\"Zahl\"=dword:0000007b\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik\\Zelvora 2\\Sprache\\Alt]\r\n\r\n";
    QTest::newRow("new value after the key's last")
        << sections << Writes{{style, "Wolken"}}
        << QByteArray(sections).replace("0000007b\r\n", "0000007b\r\n\"Style\"=\"Wolken\"\r\n");
    QTest::newRow("other form replaced whole")
        << hiveWith("\"Schl\xfcssel\"=hex(2):45,6e,67,6c,\\\r\n  69,73,63,68,00\r\n\"Style\"=\"Wolken\"\r\n")
        << Writes{{language, "Deutsch"}} << hiveWith("\"Schl\xfcssel\"=\"Deutsch\"\r\n\"Style\"=\"Wolken\"\r\n");
    QTest::newRow("stored name's case kept")
        << hiveWith("\"STYLE\"=\"Standard\"\r\n") << Writes{{style, "Wolken"}} << hiveWith("\"STYLE\"=\"Wolken\"\r\n");
    QTest::newRow("backslash and quote escaped")
        << QByteArray() << Writes{{style, "C:\\W \"x\""}} << hiveWith("\"Style\"=\"C:\\\\W \\\"x\\\"\"\r\n");
    QTest::newRow("Windows-1252 text") << QByteArray() << Writes{{style, QString::fromUtf8("€ Ÿ ä")}}
                                       << hiveWith("\"Style\"=\"\x80 \x9f \xe4\"\r\n");
    QTest::newRow("line break as bytes")
        << QByteArray() << Writes{{style, "a\nb"}} << hiveWith("\"Style\"=hex(1):61,0a,62,00\r\n");
    QTest::newRow("bytes in lines of 80")
        << QByteArray() << Writes{{style, '\n' + QString(44, 'w')}}
        << hiveWith("\"Style\"=hex(1):0a," + QByteArray("77,").repeated(20) + "\\\r\n  "
                    + QByteArray("77,").repeated(24) + "00\r\n");
    QTest::newRow("file without final line end")
        << QByteArray(header + keyLine + "\"Style\"=\"Wolken\"") << Writes{{number, 123}}
        << QByteArray(header + keyLine + "\"Style\"=\"Wolken\"\r\n\"Zahl\"=dword:0000007b\r\n");
    QTest::newRow("file ending in half a line end")
        << QByteArray(header + keyLine + "\"Style\"=\"Wolken\"\r") << Writes{{number, 123}}
        << QByteArray(header + keyLine + "\"Style\"=\"Wolken\"\r\n\"Zahl\"=dword:0000007b\r\n");
}

void TestSettingsStore::write()
{
    QFETCH(QByteArray, before);
    QFETCH(Writes, writes);
    QFETCH(QByteArray, after);
    if (!before.isNull())
        QVERIFY(putFile(hivePath(), before));

    access([&](Registry& reg) {
        for (const Write& w : writes) {
            if (const auto* text = std::get_if<QString>(&w.value))
                reg.WriteString(w.name, *text);
            else
                reg.WriteInteger(w.name, std::get<qint32>(w.value));
        }
    });
    QCOMPARE(contents(hivePath()), after);
    for (const Write& w : writes) {
        if (const auto* text = std::get_if<QString>(&w.value))
            QCOMPARE(stored(w.name), *text);
    }
}

void TestSettingsStore::refusedWriteKeepsEarlierWrites_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("text not in Windows-1252") << style << QString::fromUtf8("Wolken ☁");
    QTest::newRow("name not in Windows-1252") << QString::fromUtf8("Stil☁") << "Wolken";
}

void TestSettingsStore::refusedWriteKeepsEarlierWrites()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    const QString failure = failureOf([&](Registry& reg) {
        reg.WriteString(language, QStringLiteral("Deutsch"));
        reg.WriteString(name, text);
    });
    QCOMPARE(failure, QStringLiteral("Fehler beim Setzen der Daten für '%1'").arg(name));
    QCOMPARE(contents(hivePath()), hiveWith("\"Schl\xfcssel\"=\"Deutsch\"\r\n"));
}

void TestSettingsStore::unwritableKey_data()
{
    QTest::addColumn<QString>("unwritable");
    QTest::newRow("folder path under a regular file") << "path";
    QTest::newRow("read-only file in a writable folder") << "file";
    QTest::newRow("writable file in a read-only folder") << "folder";
}

void TestSettingsStore::unwritableKey()
{
    QFETCH(QString, unwritable);
    const QByteArray stored = hiveWith("\"Schl\xfcssel\"=\"Englisch\"\r\n\"Style\"=\"Wolken\"\r\n");
    const QString folder = QFileInfo(hivePath()).path();
    const auto restore = qScopeGuard([&] { ::chmod(QFile::encodeName(folder), 0755); });

    if (unwritable == "path") {
        // Root cannot make a folder below a file either.
        QVERIFY(putFile(config_->filePath("plain"), "x"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_->filePath("plain/config")));
        QCOMPARE(readThenWrite(), denied);
        return;
    }
    QVERIFY(putFile(hivePath(), stored));
    const QString locked = unwritable == "file" ? hivePath() : folder;
    QCOMPARE(::chmod(QFile::encodeName(locked), unwritable == "file" ? 0444 : 0555), 0);
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        QVERIFY(nobody);
        for (const QString& path : {config_->path(), folder, hivePath()})
            QCOMPARE(::chown(QFile::encodeName(path), nobody->pw_uid, nobody->pw_gid), 0);
    }
    const QString outcome = asUnprivilegedUser(readThenWrite);
    if (outcome == cannotSwitchUser)
        QSKIP("Running as root, and the test cannot switch to the user nobody");
    QCOMPARE(outcome, denied);
    QCOMPARE(contents(hivePath()), stored);
}

void TestSettingsStore::malformedFileIsNeverTouched_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty file") << QByteArray("");
    QTest::newRow("no header") << QByteArray(keyLine + "\"Style\"=\"Wolken\"\r\n");
    QTest::newRow("other header") << QByteArray("Windows Registry Editor Version 5.00\r\n\r\n" + keyLine);
    QTest::newRow("value before any key") << QByteArray(header + "\"Style\"=\"Wolken\"\r\n" + keyLine);
    QTest::newRow("unclosed key line") << QByteArray(header + "[HKEY_LOCAL_MACHINE\\SOFTWARE\r\n");
    QTest::newRow("text after key line") << QByteArray(header + "[HKEY_LOCAL_MACHINE\\SOFTWARE] x\r\n");
    QTest::newRow("key deletion") << QByteArray(header + "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik]\r\n");
    QTest::newRow("value deletion") << hiveWith("\"Style\"=-\r\n");
    QTest::newRow("stray line") << hiveWith("Style=Wolken\r\n");
    QTest::newRow("no equals sign") << hiveWith("\"Style\" \"Wolken\"\r\n");
    QTest::newRow("unterminated text") << hiveWith("\"Style\"=\"Wolken\r\n");
    QTest::newRow("unterminated name") << hiveWith("\"Style=\"Wolken\"\r\n");
    QTest::newRow("unknown escape") << hiveWith("\"Style\"=\"Wol\\ken\"\r\n");
    QTest::newRow("text after the value") << hiveWith("\"Style\"=\"Wolken\" x\r\n");
    QTest::newRow("dword of nine digits") << hiveWith("\"Zahl\"=dword:00000007b\r\n");
    QTest::newRow("dword without digits") << hiveWith("\"Zahl\"=dword:\r\n");
    QTest::newRow("unknown type word") << hiveWith("\"Zahl\"=qword:7b\r\n");
    QTest::newRow("bad hex byte") << hiveWith("\"Style\"=hex:0g\r\n");
    QTest::newRow("hex byte of three digits") << hiveWith("\"Style\"=hex:123\r\n");
    QTest::newRow("hex bytes without comma") << hiveWith("\"Style\"=hex:12 34\r\n");
    QTest::newRow("hex type not closed") << hiveWith("\"Style\"=hex(2:00\r\n");
    QTest::newRow("continued at end of file") << QByteArray(header + keyLine + "\"Style\"=hex:01,\\\r\n");
    QTest::newRow("cut off in a value") << QByteArray(header + keyLine + "\"Style\"=\"Wol");
}

void TestSettingsStore::malformedFileIsNeverTouched()
{
    QFETCH(QByteArray, file);
    QVERIFY(putFile(hivePath(), file));
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(hivePath()), &before), 0);

    QCOMPARE(readThenWrite(), denied);

    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(hivePath()), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(contents(hivePath()), file);
}

void TestSettingsStore::concurrentWritersLoseNothing()
{
    constexpr int writes = 40;
    const QByteArray foreign = header + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Anders]\r\n\"x\"=\"y\"\r\n\r\n";
    QVERIFY(putFile(hivePath(), foreign));
    const QStringList names{"W1", "W2", "W3", "W4", "W5", "W6"};

    Processes writers = startWriters(names, writes, 0);
    // Readers take no lock: whenever they look, the file is whole.
    QDeadlineTimer deadline(60000);
    for (auto& writer : writers) {
        while (!writer->waitForFinished(2)) {
            QVERIFY(RegFile::parse(contents(hivePath())));
            QVERIFY(!deadline.hasExpired());
        }
        QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer->exitCode(), 0);
    }
    for (const QString& name : names)
        QCOMPARE(stored(name), QStringLiteral("%1::end").arg(writes));
    QVERIFY(contents(hivePath()).startsWith(foreign));
}

void TestSettingsStore::killedWritersLeaveWholeFile()
{
    constexpr int rounds = 60;
    constexpr int length = 20000;   // large values: a write takes a while
    const QRegularExpression whole(QStringLiteral("^\\d+:x{%1}:end$").arg(length));
    const QStringList names{"C1", "C2", "C3"};
    QVERIFY(putFile(hivePath(), hiveWith("")));

    for (int round = 0; round < rounds; ++round) {
        Processes writers = startWriters(names, 0, length);
        QTest::qSleep(QRandomGenerator::global()->bounded(5, 40));
        for (auto& writer : writers) {
            writer->kill();
            writer->waitForFinished();
        }
        const auto hive = RegFile::parse(contents(hivePath()));
        QVERIFY2(hive, qPrintable(QStringLiteral("round %1").arg(round)));
        for (const QString& name : names) {
            if (hive->value(fullKey(), name))
                QVERIFY2(whole.match(stored(name)).hasMatch(), qPrintable(name));
        }
    }
    // Each writer got writes through.
    for (const QString& name : names)
        QVERIFY2(whole.match(stored(name)).hasMatch(), qPrintable(name));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
