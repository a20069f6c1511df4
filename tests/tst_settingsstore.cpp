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
#include <QTemporaryFile>
#include <QtTest>

#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <variant>
#include <vector>

using namespace platform;

// One write of a data row. The alternative held in value picks the accessor: a QString goes to
// writeString, a qint32 to writeInteger. The tests apply a list of these in order, and the order
// counts: new values land in the file in that order, and a failed commit is reported under the
// first name.
struct Write {
    QString name;
    std::variant<QString, qint32> value;
};
using Writes = QList<Write>;
// Makes the list usable in addColumn and QFETCH. The macro specialises a template of Qt's, so it
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Writes)

namespace {

const QByteArray header = "REGEDIT4\r\n\r\n";
const QByteArray keyLine = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik\\Zelvora 2\\Sprache]\r\n";
// The name contains a "ü", which is the byte 0xFC in a REGEDIT4 file. That is why the expected
// bytes spell it "Schl\xfcssel".
const QString language = SettingsKey::language;
const QString style = SettingsKey::style;
const QString number = SettingsKey::number;

// A settings file whose key holds these value lines.
QByteArray hiveWith(const QByteArray& values)
{
    // The blank line at the end closes the key's section. The store writes the same when it
    // creates a key, so a new key without values looks like hiveWith("").
    return header + keyLine + values + "\r\n";
}

// A file that cannot be opened gives a null array, which compares equal to an empty one. A test
// that must tell a missing file from an empty one has to ask for its existence as well.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the folder first, since a fresh configuration folder has no subfolder yet, and replaces a
// file that is already there. A short write counts as failure; the file is closed when the
// function returns.
bool putFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
        && file.write(bytes) == bytes.size();
}

// The registry editor's export formats: REGEDIT4, and version 5.00 in
// UTF-16LE with byte-order mark, as the editor writes it, or in UTF-8.
const QStringList formats{"REGEDIT4", "5.00 UTF-16", "5.00 UTF-8",
                          "5.00 UTF-8 with byte-order mark"};

// The three 5.00 variants share one header line and differ in encoding and byte-order mark alone.
QString headerOf(const QString& format)
{
    return format == "REGEDIT4" ? format : QStringLiteral("Windows Registry Editor Version 5.00");
}

// The text in the format's encoding, converted by iconv.
QByteArray exported(const QString& format, const QString& text)
{
    // An outside converter makes the bytes, so that an error in the store's own conversion cannot
    // appear on both sides of a comparison.
    QProcess iconv;
    // With the byte order named in "UTF-16LE", iconv puts no byte-order mark in front; it is added
    // by hand below. A character that Windows-1252 lacks makes iconv exit with an error.
    iconv.start(QStringLiteral("iconv"),
                {"-f", "UTF-8", "-t",
                 format == "REGEDIT4"          ? "WINDOWS-1252"
                     : format == "5.00 UTF-16" ? "UTF-16LE"
                                               : "UTF-8"});
    iconv.write(text.toUtf8());
    // iconv reads until the end of its input. Without this the wait below would run into its time
    // limit.
    iconv.closeWriteChannel();
    // QVERIFY returns without a value and so cannot be used in a function that returns one. The
    // failure is handed back as bytes that are no settings file.
    if (!iconv.waitForFinished() || iconv.exitStatus() != QProcess::NormalExit
        || iconv.exitCode() != 0)
        return "iconv failed";
    // None of the marks contains a zero byte, so each converts whole from a C string. The test for
    // "mark" picks out the last of the four formats.
    const QByteArray bom = format == "5.00 UTF-16" ? "\xff\xfe"
        : format.endsWith("mark")                  ? "\xef\xbb\xbf"
                                                   : "";
    return bom + iconv.readAllStandardOutput();
}

// A version 5.00 file as the registry editor exports it.
QByteArray exported(const QString& text)
{
    return exported(QStringLiteral("5.00 UTF-16"), text);
}

// Low byte first and no byte-order mark: "W" (U+0057) becomes 57 00, "Ω" (U+03A9) becomes a9 03. A
// character outside the basic plane comes out as its two surrogates.
QByteArray utf16(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    return bytes;
}

// Bytes as a value's data in the file: "57,00,6f".
QString hexList(const QByteArray& bytes)
{
    QStringList hex;
    // Where char is signed, a byte such as 0xfe would be a negative number without the cast. The
    // width of 2 keeps the leading zero, as in "0a".
    for (const char b : bytes)
        hex << QStringLiteral("%1").arg(quint8(b), 2, 16, QLatin1Char('0'));
    return hex.join(QLatin1Char(','));
}

// What `run` writes to the standard error stream.
QByteArray stderrOf(const std::function<void()>& run)
{
    // Works on the file descriptor, so it catches the output whichever library writes it.
    QTemporaryFile capture;
    if (!capture.open())
        return "no capture file";
    // Text still buffered from before belongs to the real stream; unflushed, it would end up in
    // the capture.
    std::fflush(stderr);
    // The copy keeps the real stream open while descriptor 2 points to the capture file, so that
    // it can be put back afterwards.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    // This has to return normally, because the stream is put back by plain statements after it.
    // readThenWrite, which the caller runs here, turns a RegistryError of its write into text.
    run();
    // What the run left in the buffer has to go out before the descriptor is switched back, or it
    // would miss the capture.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // Opened anew by name, so reading starts at the beginning; the capture's own handle shares its
    // position with the descriptor that wrote and stands at the end.
    return contents(capture.fileName());
}

// The files that unreadable settings files were moved to.
QStringList movedAside()
{
    const QDir folder = QFileInfo(hivePath()).absoluteDir();
    QStringList paths;
    // The name is the settings file's own plus ".unreadable-" and a suffix. A folder that does not
    // exist gives an empty list.
    for (const QString& name :
         folder.entryList({QFileInfo(hivePath()).fileName() + ".unreadable-*"}, QDir::Files))
        paths << folder.filePath(name);
    return paths;
}

// One access as the programs make it: open the settings key, creating it
// when missing and not testing the result, then the operations.
void access(const std::function<void(Registry&)>& operations)
{
    // If the operations throw, closeKey() below is skipped and the accessor's destructor closes
    // the key instead. If the file cannot take the writes, it is closeKey() that throws, after the
    // operations have all returned.
    Registry reg;
    reg.setRootKey(RootKey::LocalMachine);
    reg.openKey(SettingsKey::path, true);
    operations(reg);
    reg.closeKey();
}

QString stored(const QString& name)
{
    // Reads through an access of its own, so it sees what is in the file and not what an earlier
    // accessor held. A missing value gives an empty text. The access creates the key when missing,
    // so calling this can change the file, and it also sets off the moving aside of an unreadable
    // one.
    QString value;
    access([&](Registry& reg) { value = reg.readString(name); });
    return value;
}

// The message of the access's failure; empty when it succeeds.
QString failureOf(const std::function<void(Registry&)>& operations)
{
    // Catches the failure of a read or write as well as that of the closing commit. Exceptions of
    // other types pass through.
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
    // Does not go through access(), because the result of openKey is part of the answer. It goes
    // on when the key did not open, as the programs do: the reads then give empty texts and the
    // write fails. A single string as result can also cross the pipe of asUnprivilegedUser().
    Registry reg;
    reg.setRootKey(RootKey::LocalMachine);
    const bool opened = reg.openKey(SettingsKey::path, true);
    const QString storedLanguage = reg.readString(language);
    const QString storedStyle = reg.readString(style);
    QString failure;
    try {
        // Both calls stand in the same try block: a key that did not open fails at the write, a
        // commit that goes wrong fails at the closing.
        reg.writeString(language, QStringLiteral("Deutsch"));
        reg.closeKey();
    } catch (const RegistryError& e) {
        failure = e.message();
    }
    // The four arguments are filled in together, so a "%1" inside a stored text is not replaced
    // again. With nothing stored and no failure the result is "open, '', '', ", with the space at
    // the end.
    return QStringLiteral("%1, '%2', '%3', %4")
        .arg(opened ? "open" : "not open", storedLanguage, storedStyle, failure);
}

// What readThenWrite() gives when the key cannot be opened with full access.
const QString denied
    = QStringLiteral("not open, '', '', Fehler beim Setzen der Daten für 'Schlüssel'");

// Differs from whatever readThenWrite() can return, so the caller can tell a check that did not
// run from one that failed.
const QString cannotSwitchUser = QStringLiteral("cannot become nobody");

// Runs the check as the user nobody when the test runs as root, for whom
// permissions forbid nothing; the result comes back through a pipe.
QString asUnprivilegedUser(const std::function<QString()>& check)
{
    // An ordinary user is bound by permissions already, so the check runs in this process.
    if (::geteuid() != 0)
        return check();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return QStringLiteral("no pipe");
    // May be null on a system without that user; the child then reports cannotSwitchUser.
    const passwd* nobody = ::getpwnam("nobody");
    // Giving up root cannot be undone, so it happens in a child process, and the tests that follow
    // still run as root.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // The order matters: once the user id is given up, the process may no longer change its
        // groups. Emptying the supplementary groups takes away access that root's groups would
        // still grant.
        const bool switched = nobody && ::setgroups(0, nullptr) == 0
            && ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0;
        const QByteArray result = (switched ? check() : cannotSwitchUser).toUtf8();
        // Leaving with _exit runs no exit handlers of the copied test process and does not flush
        // its inherited output buffers, whose text would then appear twice.
        const bool sent
            = ::write(pipeEnds[1], result.constData(), size_t(result.size())) == result.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    QByteArray result;
    char buffer[512];
    // Reading ends with 0 once no write end is open any more. That is why the parent closes its
    // own copy first; otherwise it would wait here forever. The child is collected after the pipe
    // is empty.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, n);
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    // Decoded once all the bytes are together, since a two-byte character such as "ü" may be split
    // between two reads.
    return QString::fromUtf8(result);
}

// The key's full name with its root, as RegFile::value() takes it; the accessors take root and
// path apart.
QString fullKey()
{
    return QStringLiteral("HKEY_LOCAL_MACHINE\\") + SettingsKey::path;
}

using Processes = std::vector<std::unique_ptr<QProcess>>;

// Writer processes, one per name, each writing its value count times (0: until killed).
Processes startWriters(const QStringList& names, int count, int length)
{
    // The caller owns the processes. A QProcess can be neither copied nor moved, hence the
    // pointers in the vector. Destroying one that still runs kills it, so a test that returns
    // early leaves no writer behind.
    Processes writers;
    for (const QString& name : names) {
        writers.push_back(std::make_unique<QProcess>());
        // Error messages of the writers appear in the test's own error output.
        writers.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The writers inherit this process's environment, and with it the XDG_CONFIG_HOME that
        // init() set. That is how they find the same settings file.
        writers.back()->start(QStringLiteral(SETTINGS_WRITER),
                              {name, QString::number(count), QString::number(length)});
    }
    // Waiting in a second loop lets the processes start side by side, which makes their accesses
    // overlap more.
    for (auto& writer : writers)
        writer->waitForStarted();
    return writers;
}

} // namespace

// The fixture isolates the tests through the environment: init() points XDG_CONFIG_HOME to a fresh
// folder before each test function and each of its data rows, and hivePath() follows it. The files
// are then compared byte for byte, so a change in the store's spelling, order or line ends shows
// up here. Functions ending in _data supply the rows of the test of the same name.
class TestSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { home_ = qgetenv("HOME"); }
    void init();
    // hivePathFollowsXdg changes HOME, and the old value is put back even when a check fails.
    // XDG_CONFIG_HOME needs no such care, as init() sets it again.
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
    void bothFormatsReadAndWrittenBack_data();
    void bothFormatsReadAndWrittenBack();
    void malformedFileMovedAside_data();
    void malformedFileMovedAside();
    void movedAsideNeverOverwritten();
    void symbolicLinkWrittenThrough_data();
    void symbolicLinkWrittenThrough();
    void oneLockOneReadOneCommit_data();
    void oneLockOneReadOneCommit();
    void failedCommitNamesFirstWrite_data();
    void failedCommitNamesFirstWrite();
    void destructorClosesAccess();
    void concurrentWritersLoseNothing_data();
    void concurrentWritersLoseNothing();
    void killedWritersLeaveWholeFile_data();
    void killedWritersLeaveWholeFile();

private:
    QByteArray home_;
    // Replaced for each test; giving up the old one removes that folder with all its contents.
    std::unique_ptr<QTemporaryDir> config_;
};

// Every test starts without a settings file, in a folder of its own.
void TestSettingsStore::init()
{
    // The previous test's folder is deleted by this assignment, so a test that takes away write
    // permission has to restore it before it ends.
    config_ = std::make_unique<QTemporaryDir>();
    QVERIFY(config_->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_->path()));
}

void TestSettingsStore::hivePathFollowsXdg_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("xdg");   // null: unset
    QTest::addColumn<QString>("expected");
    QTest::newRow("set") << QByteArray("/srv/conf") << "/srv/conf/Brumvik/Zelvora 2.reg";
    // This row's array is null and the next one's is empty but not null; the test tells them apart
    // with isNull(). Both have to lead to the folder below HOME.
    QTest::newRow("unset") << QByteArray() << "/home/tester/.config/Brumvik/Zelvora 2.reg";
    QTest::newRow("empty") << QByteArray("") << "/home/tester/.config/Brumvik/Zelvora 2.reg";
    // clang-format on
}

void TestSettingsStore::hivePathFollowsXdg()
{
    QFETCH(QByteArray, xdg);
    QFETCH(QString, expected);
    qputenv("HOME", "/home/tester");
    // A variable that is not set and one set to an empty text are different cases. qputenv with a
    // null array would produce the second, so the first needs qunsetenv.
    if (xdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", xdg);
    QCOMPARE(hivePath(), expected);
}

void TestSettingsStore::openKey_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("before");   // null: no file
    QTest::addColumn<bool>("canCreate");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QByteArray>("after");    // null: no file

    const QByteArray empty = header + keyLine + "\r\n";
    const QByteArray parent = header + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik]\r\n\"x\"=\"y\"\r\n\r\n";
    // Ends directly after the bracket. The store has to finish this line before it can add a key.
    const QByteArray unterminated = header + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Anders]";
    const QByteArray held = hiveWith("\"Style\"=\"Wolken\"\r\n");
    // The settings key has no line of its own here, but it exists because a key below it does.
    const QByteArray subkey = header + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik\\Zelvora 2\\Sprache\\Alt]\r\n\r\n";
    // Opening a key that exists writes nothing, so the lower case and the LF line ends have to
    // survive.
    const QByteArray otherCase = "REGEDIT4\n\n[hkey_local_machine\\software\\brumvik\\ZELVORA 2\\sprache]\n";

    QTest::newRow("no file: the first access makes an empty key") << QByteArray() << true << true << empty;
    QTest::newRow("no file, not created") << QByteArray() << false << false << QByteArray();
    QTest::newRow("key with values") << held << true << true << held;
    QTest::newRow("key in other case") << otherCase << false << true << otherCase;
    QTest::newRow("only a key below it") << subkey << false << true << subkey;
    QTest::newRow("only its parent") << parent << false << false << parent;
    QTest::newRow("only its parent, created") << parent << true << true << parent + keyLine + "\r\n";
    // Of the two line ends added after the old text, the first finishes the open line and the
    // second is the blank line between the keys. The row before needs neither, as its file already
    // ends with a blank line.
    QTest::newRow("file without final line end")
        << unterminated << true << true << unterminated + "\r\n\r\n" + keyLine + "\r\n";
    // clang-format on
}

void TestSettingsStore::openKey()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, canCreate);
    QFETCH(bool, opened);
    QFETCH(QByteArray, after);
    // Without a file there is no folder for it either, so the store has to make both.
    if (!before.isNull())
        QVERIFY(putFile(hivePath(), before));

    Registry reg;
    reg.setRootKey(RootKey::LocalMachine);
    QCOMPARE(reg.openKey(SettingsKey::path, canCreate), opened);
    reg.closeKey();
    // Asked separately, because the comparison of contents cannot tell a missing file from an
    // empty one. Both checks come after closeKey(), since that is when changes reach the file.
    QCOMPARE(QFileInfo::exists(hivePath()), !after.isNull());
    QCOMPARE(contents(hivePath()), after);
}

void TestSettingsStore::readString_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("failure");

    // A null text compares equal to the empty one that failureOf() returns on success.
    const QString none;
    QTest::newRow("REG_SZ, name with 0xFC") << hiveWith("\"Schl\xfcssel\"=\"Deutsch\"\r\n") << language << "Deutsch" << none;
    QTest::newRow("missing value") << hiveWith("\"Style\"=\"Wolken\"\r\n") << language << "" << none;
    // The file is REGEDIT4, so the bytes are Windows-1252 text: 45 is "E", 6e is "n", and so on to
    // "Englisch". The zero at the end is the terminator and not part of the text.
    QTest::newRow("REG_EXPAND_SZ") << hiveWith("\"Schl\xfcssel\"=hex(2):45,6e,67,6c,69,73,63,68,00\r\n")
                                   << language << "Englisch" << none;
    // The bytes say "Deutsch", a zero, "mehr" and a zero; what follows the first zero is dropped.
    QTest::newRow("cut at the first zero byte")
        << hiveWith("\"Schl\xfcssel\"=hex(1):44,65,75,74,73,63,68,00,6d,65,68,72,00\r\n") << language << "Deutsch" << none;
    QTest::newRow("REG_SZ without data") << hiveWith("\"Style\"=hex(1):\r\n") << style << "" << none;
    QTest::newRow("empty text") << hiveWith("\"Style\"=\"\"\r\n") << style << "" << none;
    // Binary data of length zero reads as an empty text without a failure, while a number or a
    // list of texts is refused.
    QTest::newRow("REG_BINARY without data") << hiveWith("\"Style\"=hex:\r\n") << style << "" << none;
    QTest::newRow("REG_DWORD") << hiveWith("\"Style\"=dword:00000001\r\n") << style << ""
                               << "Ungültiger Datentyp für 'Style'";
    QTest::newRow("REG_MULTI_SZ") << hiveWith("\"Style\"=hex(7):57,00,00\r\n") << style << ""
                                  << "Ungültiger Datentyp für 'Style'";
    QTest::newRow("lower case kept") << hiveWith("\"Style\"=\"standard\"\r\n") << style << "standard" << none;
    QTest::newRow("escaped backslash and quote") << hiveWith("\"Style\"=\"C:\\\\W \\\"x\\\"\"\r\n") << style
                                                 << "C:\\W \"x\"" << none;
    // 0x80 and 0x9f are "€" and "Ÿ" in Windows-1252 but control characters in Latin-1, so a
    // Latin-1 conversion would fail this row.
    QTest::newRow("Windows-1252 text") << hiveWith("\"Style\"=\"\x80 \x9f \xe4\"\r\n") << style
                                       << QString::fromUtf8("€ Ÿ ä") << none;
    // 0xDC is "Ü". Ignoring case has to cover more than the ASCII letters.
    QTest::newRow("name in other case") << hiveWith("\"SCHL\xdcSSEL\"=\"Deutsch\"\r\n") << language << "Deutsch" << none;
    QTest::newRow("key in other case")
        << QByteArray("REGEDIT4\r\n\r\n[hkey_local_machine\\software\\brumvik\\zelvora 2\\SPRACHE]\r\n\"Style\"=\"Wolken\"\r\n")
        << style << "Wolken" << none;
    // "Style" and "style" are the same name, so the two lines set one value and the last line
    // counts.
    QTest::newRow("the later of two") << hiveWith("\"Style\"=\"Wolken\"\r\n\"style\"=\"Standard\"\r\n")
                                      << style << "Standard" << none;
    // The settings key itself is there and empty; a value of the key above must not show through.
    QTest::newRow("in the parent key only")
        << QByteArray(header + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik\\Zelvora 2]\r\n\"Style\"=\"Wolken\"\r\n\r\n"
                      + keyLine)
        << style << "" << none;
    // Also has blanks around the equals sign, a line that breaks right after the colon, and a tab
    // as indentation.
    QTest::newRow("bytes on continued lines, LF line ends")
        << QByteArray("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik\\Zelvora 2\\Sprache]\n"
                      "\"Schl\xfcssel\" = hex(2):\\\n  45,6e,67,6c,\\\n\t69,73,63,68,00\n")
        << language << "Englisch" << none;
    // clang-format on
}

void TestSettingsStore::readString()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QFETCH(QString, failure);
    QVERIFY(putFile(hivePath(), file));

    QString value;
    // On a failure the assignment does not happen, so value stays empty, as the failing rows
    // expect.
    QCOMPARE(failureOf([&](Registry& reg) { value = reg.readString(name); }), failure);
    QCOMPARE(value, expected);
    // Opening asks for the key to be created, but as it exists, neither a read nor a refused read
    // may alter a byte of the file.
    QCOMPARE(contents(hivePath()), file);
}

void TestSettingsStore::write_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("before");   // null: no file
    QTest::addColumn<Writes>("writes");
    QTest::addColumn<QByteArray>("after");

    // Values stand in the order they were written, and -1 is stored as its 32-bit pattern,
    // ffffffff.
    const QByteArray setupEnglish = hiveWith("\"Schl\xfcssel\"=\"Englisch\"\r\n\"Style\"=\"Standard\"\r\n"
                                             "\"Zahl\"=dword:ffffffff\r\n");
    QTest::newRow("setup tool's English, no file")
        << QByteArray() << Writes{{language, "Englisch"}, {style, "Standard"}, {number, -1}} << setupEnglish;
    // 123 is 7b in hexadecimal, padded to eight digits. The lines are replaced where they stand,
    // so the order of the first write remains.
    QByteArray viewerEnglish = setupEnglish;
    viewerEnglish.replace("dword:ffffffff", "dword:0000007b");
    QTest::newRow("viewer's English after it")
        << setupEnglish << Writes{{language, "Englisch"}, {number, 123}} << viewerEnglish;

    // Mixes line ends and holds a comment, a default value, types the programs do not use, and a
    // number in upper-case digits. A write to Style may change none of these beyond the line ends.
    const QByteArray foreign =
        "REGEDIT4\r\n\r\n; by hand\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik]\n@=\"Hersteller\"\n\n" + keyLine
        + "\"Schl\xfcssel\"=\"Deutsch\"\r\n\"Style\"=\"Standard\"\r\n\"Zahl\"=dword:0000007B\r\n"
          "\"Fenster\"=hex(b):10,27,00,00,00,00,00,00\r\n\"Liste\"=hex(7):61,00,62,00,\\\r\n  00\r\n"
          "\"Pfad\"=hex(2):25,54,45,4d,50,25,00\r\n\r\n"
          "[HKEY_CURRENT_USER\\Software\\Anders]\r\n\"x\"=hex:\r\n\"y\"=hex(0):01\r\n";
    // All line ends are first made LF and then CRLF. Replacing LF directly would turn an existing
    // CRLF into CR CR LF.
    QTest::newRow("foreign keys and values kept, LF line ends made CRLF")
        << foreign << Writes{{style, "Wolken"}}
        << QByteArray(foreign).replace("\r\n", "\n").replace("\n", "\r\n")
               .replace("\"Style\"=\"Standard\"", "\"Style\"=\"Wolken\"");

    const QByteArray sections = header + keyLine + "\"Schl\xfcssel\"=\"Deutsch\"\r\n; Notiz\r\n"
        + "\"Zahl\"=dword:0000007b\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik\\Zelvora 2\\Sprache\\Alt]\r\n\r\n";
    // The new line goes below the key's last value and above the blank line. At the end of the
    // file it would belong to the key "Alt".
    QTest::newRow("new value after the key's last")
        << sections << Writes{{style, "Wolken"}}
        << QByteArray(sections).replace("0000007b\r\n", "0000007b\r\n\"Style\"=\"Wolken\"\r\n");
    // The old value covers two lines of the file, and both have to go; a leftover second line
    // would make the file unreadable.
    QTest::newRow("other form replaced whole")
        << hiveWith("\"Schl\xfcssel\"=hex(2):45,6e,67,6c,\\\r\n  69,73,63,68,00\r\n\"Style\"=\"Wolken\"\r\n")
        << Writes{{language, "Deutsch"}} << hiveWith("\"Schl\xfcssel\"=\"Deutsch\"\r\n\"Style\"=\"Wolken\"\r\n");
    // The value is found without regard to case, and its name stays as the file has it.
    QTest::newRow("stored name's case kept")
        << hiveWith("\"STYLE\"=\"Standard\"\r\n") << Writes{{style, "Wolken"}} << hiveWith("\"STYLE\"=\"Wolken\"\r\n");
    QTest::newRow("backslash and quote escaped")
        << QByteArray() << Writes{{style, "C:\\W \"x\""}} << hiveWith("\"Style\"=\"C:\\\\W \\\"x\\\"\"\r\n");
    QTest::newRow("Windows-1252 text") << QByteArray() << Writes{{style, QString::fromUtf8("€ Ÿ ä")}}
                                       << hiveWith("\"Style\"=\"\x80 \x9f \xe4\"\r\n");
    // A quoted text cannot span lines, so this one is stored as bytes: 61, 0a, 62 and the
    // terminating zero.
    QTest::newRow("line break as bytes")
        << QByteArray() << Writes{{style, "a\nb"}} << hiveWith("\"Style\"=hex(1):61,0a,62,00\r\n");
    // The first line has 15 characters up to the colon, 3 for "0a," and 60 for twenty "77,", which
    // with the backslash makes 79. One more byte would make 82. The other 24 of the 44 letters and
    // the final zero follow on a line indented by two blanks.
    QTest::newRow("bytes in lines of 80")
        << QByteArray() << Writes{{style, '\n' + QString(44, 'w')}}
        << hiveWith("\"Style\"=hex(1):0a," + QByteArray("77,").repeated(20) + "\\\r\n  "
                    + QByteArray("77,").repeated(24) + "00\r\n");
    QTest::newRow("file without final line end")
        << QByteArray(header + keyLine + "\"Style\"=\"Wolken\"") << Writes{{number, 123}}
        << QByteArray(header + keyLine + "\"Style\"=\"Wolken\"\r\n\"Zahl\"=dword:0000007b\r\n");
    // The lone CR is completed to CRLF. Adding a whole line end would leave a stray CR behind.
    QTest::newRow("file ending in half a line end")
        << QByteArray(header + keyLine + "\"Style\"=\"Wolken\"\r") << Writes{{number, 123}}
        << QByteArray(header + keyLine + "\"Style\"=\"Wolken\"\r\n\"Zahl\"=dword:0000007b\r\n");
    // clang-format on
}

void TestSettingsStore::write()
{
    QFETCH(QByteArray, before);
    QFETCH(Writes, writes);
    QFETCH(QByteArray, after);
    if (!before.isNull())
        QVERIFY(putFile(hivePath(), before));

    // All writes of a row share one access, so they reach the file together when it closes.
    access([&](Registry& reg) {
        for (const Write& w : writes) {
            if (const auto* text = std::get_if<QString>(&w.value))
                reg.writeString(w.name, *text);
            else
                reg.writeInteger(w.name, std::get<qint32>(w.value));
        }
    });
    QCOMPARE(contents(hivePath()), after);
    // Reading the texts back checks that the escaped and byte forms are understood again. Numbers
    // are checked by the file's bytes alone.
    for (const Write& w : writes) {
        if (const auto* text = std::get_if<QString>(&w.value))
            QCOMPARE(stored(w.name), *text);
    }
}

void TestSettingsStore::refusedWriteKeepsEarlierWrites_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // The cloud sign has no byte in Windows-1252, the encoding of the REGEDIT4 file that the store
    // creates here.
    QTest::newRow("text not in Windows-1252") << style << QString::fromUtf8("Wolken ☁");
    QTest::newRow("name not in Windows-1252") << QString::fromUtf8("Stil☁") << "Wolken";
    // clang-format on
}

void TestSettingsStore::refusedWriteKeepsEarlierWrites()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    // The second write throws, so the closing call in access() is not reached. The first write
    // must come through all the same.
    const QString failure = failureOf([&](Registry& reg) {
        reg.writeString(language, QStringLiteral("Deutsch"));
        reg.writeString(name, text);
    });
    // Names the refused value, not the first write, because the first write is not lost here;
    // compare failedCommitNamesFirstWrite.
    QCOMPARE(failure, QStringLiteral("Fehler beim Setzen der Daten für '%1'").arg(name));
    QCOMPARE(contents(hivePath()), hiveWith("\"Schl\xfcssel\"=\"Deutsch\"\r\n"));
}

void TestSettingsStore::unwritableKey_data()
{
    // clang-format off
    QTest::addColumn<QString>("unwritable");
    QTest::addColumn<QByteArray>("file");
    const QByteArray stored = hiveWith("\"Schl\xfcssel\"=\"Englisch\"\r\n\"Style\"=\"Wolken\"\r\n");
    QTest::newRow("folder path under a regular file") << "path" << stored;
    // The folder would allow a new file to be renamed over this one, yet the file's own permission
    // has to count.
    QTest::newRow("read-only file in a writable folder") << "file" << stored;
    // The file itself could be written, but no lock file or temporary file can be made beside it.
    QTest::newRow("writable file in a read-only folder") << "folder" << stored;
    // Not where this user may move it aside: the file stays as it is.
    QTest::newRow("unreadable file in a read-only folder") << "folder" << hiveWith("\"Style\"=-\r\n");
    // clang-format on
}

void TestSettingsStore::unwritableKey()
{
    QFETCH(QString, unwritable);
    QFETCH(QByteArray, file);
    const QString folder = QFileInfo(hivePath()).path();
    // Runs on whichever way the function is left, a failed check or a skip included. Without it an
    // ordinary user could not delete the files in the read-only folder, and the temporary folder
    // would remain.
    const auto restore = qScopeGuard([&] { ::chmod(QFile::encodeName(folder), 0755); });

    // "plain" is a regular file, so no folder can be made below it whoever runs the test. The
    // check therefore needs no change of user.
    if (unwritable == "path") {
        // Root cannot make a folder below a file either.
        QVERIFY(putFile(config_->filePath("plain"), "x"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_->filePath("plain/config")));
        QCOMPARE(readThenWrite(), denied);
        return;
    }
    QVERIFY(putFile(hivePath(), file));
    const QString locked = unwritable == "file" ? hivePath() : folder;
    QCOMPARE(::chmod(QFile::encodeName(locked), unwritable == "file" ? 0444 : 0555), 0);
    // The temporary folder is open to its owner alone, so nobody has to own the folders and the
    // file to reach them. The modes set above then bind that user as an owner without write
    // permission.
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
    // Neither the values nor, in the row with an unreadable file, the broken line may be touched
    // when the key is refused.
    QCOMPARE(contents(hivePath()), file);
    QCOMPARE(movedAside(), QStringList());
}

void TestSettingsStore::bothFormatsReadAndWrittenBack_data()
{
    // clang-format off
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("lineEnd");   // of the file as it is handed over
    QTest::addColumn<QString>("extra");     // a foreign value only this format can hold
    // Four formats with two line ends each make eight rows. "Ω" and the cloud sign do not exist in
    // Windows-1252, so the REGEDIT4 rows go without the extra value.
    for (const QString& format : formats) {
        const QString extra = format == "REGEDIT4" ? QString() : QStringLiteral("\"Griechisch\"=\"Ωmega ☁\"\n");
        QTest::addRow("%s", qPrintable(format)) << format << "\r\n" << extra;
        QTest::addRow("%s, LF line ends", qPrintable(format)) << format << "\n" << extra;
    }
    // clang-format on
}

// A key as the registry editor exports it, with foreign keys and values of
// every type; string data in hex are Windows-1252 in REGEDIT4 and UTF-16LE in
// version 5.00. The viewer's start reads it, a language switch and a style
// choice write it, and every line they do not write stays as it was.
void TestSettingsStore::bothFormatsReadAndWrittenBack()
{
    QFETCH(QString, format);
    QFETCH(QString, lineEnd);
    QFETCH(QString, extra);
    // The width of string data in hex depends on the version, not on the file's encoding: a 5.00
    // file in UTF-8 also holds UTF-16LE there.
    const bool wide = format != "REGEDIT4";
    // Latin-1 is enough for REGEDIT4 here, because the texts passed in are ASCII letters and
    // zeros, on which it agrees with Windows-1252.
    const auto hexText
        = [&](const QString& text) { return hexList(wide ? utf16(text) : text.toLatin1()); };
    const QString foreignKeys = QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik]\n"
                                               "@=\"Hersteller\"\n"
                                               "\n");
    // The list is "a" and "b", each ended by a zero, with one more zero to end the list:
    // 61,00,62,00,00 in REGEDIT4. The upper-case 7B and the line broken after byte 16 have to come
    // back exactly so, since nobody writes these values.
    const QString values
        = QStringLiteral(
              "\"Text\"=\"Größe € \\\"x\\\" C:\\\\W\"\n"
              "%1"
              "\"Liste\"=hex(7):%2\n"
              "\"Binär\"=hex:00,01,fe,ff\n"
              "\"Fenster\"=hex(b):10,27,00,00,00,00,00,00\n"
              "\"Nichts\"=hex(0):\n"
              "\"Lang\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\\n"
              "  17,18,19,1a,1b,1c,1d,1e,1f\n"
              "\"Zähler\"=dword:0000007B\n")
              .arg(extra, hexText(QStringLiteral("a%1b%1%1").arg(QChar(0))));
    const QString otherRoot
        = QStringLiteral("\n[HKEY_CURRENT_USER\\Software\\Anders]\n\"x\"=\"y\"\n\n");
    const QString key
        = QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik\\Zelvora 2\\Sprache]\n");
    // Style starts as expandable text in hex form. The write turns it into a plain quoted text at
    // the same place, as the expected file below shows.
    const QString before = headerOf(format) + "\n\n" + foreignKeys + key
        + "\"Schlüssel\"=\"Englisch\"\n\"Style\"=hex(2):"
        + hexText(QStringLiteral("Wolken") + QChar(0)) + "\n" + values + otherRoot;
    // Zahl is new and goes below the last value, ahead of the blank line with which the other
    // root's text begins.
    const QString after = headerOf(format) + "\n\n" + foreignKeys + key
        + "\"Schlüssel\"=\"Deutsch\"\n\"Style\"=\"Sonnenuntergang\"\n" + values
        + "\"Zahl\"=dword:0000007b\n" + otherRoot;
    // The texts are put together with bare LF, so one replacement gives either line end, before
    // the conversion to the format's encoding.
    QVERIFY(putFile(hivePath(), exported(format, QString(before).replace("\n", lineEnd))));

    SettingsKeyAccess startUp;
    QCOMPARE(startUp.readString(language), "Englisch");
    QCOMPARE(startUp.readString(style), "Wolken");
    QCOMPARE(startUp.readString("Text"), QStringLiteral("Größe € \"x\" C:\\W"));
    if (!extra.isEmpty())
        QCOMPARE(startUp.readString("Griechisch"), QStringLiteral("Ωmega ☁"));
    startUp.closeKey();
    // An access that just reads leaves the file alone, LF line ends included.
    QCOMPARE(contents(hivePath()), exported(format, QString(before).replace("\n", lineEnd)));

    // Two more accesses follow, as in the programs: language and number together, then the style
    // alone. The second has to read what the first wrote in the same format.
    SettingsKeyAccess languageSwitch;
    languageSwitch.writeString(language, "Deutsch");
    languageSwitch.writeInteger(number, 123);
    languageSwitch.closeKey();
    SettingsKeyAccess styleChoice;
    styleChoice.writeString(style, "Sonnenuntergang");
    styleChoice.closeKey();
    // Expects CRLF whatever line ends the file came with, because a write puts the whole file into
    // that form. Header, encoding and byte-order mark stay.
    QCOMPARE(contents(hivePath()), exported(format, QString(after).replace("\n", "\r\n")));
    QCOMPARE(stored(language), "Deutsch");
    QCOMPARE(stored(style), "Sonnenuntergang");
}

void TestSettingsStore::malformedFileMovedAside_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");       // the line that cannot be read
    QTest::addColumn<QString>("text");   // ... as the report shows it
    const QString keyText = QString::fromLatin1(keyLine).trimmed();
    QTest::newRow("empty file") << QByteArray("") << 1 << "";
    QTest::newRow("no header") << QByteArray(keyLine + "\"Style\"=\"Wolken\"\r\n") << 1 << keyText;
    QTest::newRow("other header") << QByteArray("Windows Registry Editor Version 4.00\r\n\r\n" + keyLine) << 1
                                  << "Windows Registry Editor Version 4.00";
    QTest::newRow("value before any key") << QByteArray(header + "\"Style\"=\"Wolken\"\r\n" + keyLine) << 3
                                          << "\"Style\"=\"Wolken\"";
    QTest::newRow("unclosed key line") << QByteArray(header + "[HKEY_LOCAL_MACHINE\\SOFTWARE\r\n") << 3
                                       << "[HKEY_LOCAL_MACHINE\\SOFTWARE";
    QTest::newRow("text after key line") << QByteArray(header + "[HKEY_LOCAL_MACHINE\\SOFTWARE] x\r\n") << 3
                                         << "[HKEY_LOCAL_MACHINE\\SOFTWARE] x";
    QTest::newRow("key deletion") << QByteArray(header + "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik]\r\n") << 3
                                  << "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik]";
    const auto row = [](const char* name, const QByteArray& value) {
        QTest::newRow(name) << hiveWith(value) << 4 << QString::fromLatin1(value).trimmed();
    };
    // The registry editor accepts deletions in a file it imports, but a settings file that holds
    // one counts as unreadable.
    row("value deletion", "\"Style\"=-\r\n");
    row("stray line", "Style=Wolken\r\n");
    row("no equals sign", "\"Style\" \"Wolken\"\r\n");
    row("unterminated text", "\"Style\"=\"Wolken\r\n");
    // The quote before Wolken closes the name, which is then followed by a letter where the equals
    // sign has to be.
    row("unterminated name", "\"Style=\"Wolken\"\r\n");
    row("unknown escape", "\"Style\"=\"Wol\\ken\"\r\n");
    row("text after the value", "\"Style\"=\"Wolken\" x\r\n");
    row("dword of nine digits", "\"Zahl\"=dword:00000007b\r\n");
    row("dword without digits", "\"Zahl\"=dword:\r\n");
    row("unknown type word", "\"Zahl\"=qword:7b\r\n");
    row("bad hex byte", "\"Style\"=hex:0g\r\n");
    row("hex byte of three digits", "\"Style\"=hex:123\r\n");
    row("hex bytes without comma", "\"Style\"=hex:12 34\r\n");
    row("hex type not closed", "\"Style\"=hex(2:00\r\n");
    // The backslash promises another line that does not come. The report names the line where the
    // value begins.
    QTest::newRow("continued at end of file") << QByteArray(header + keyLine + "\"Style\"=hex:01,\\\r\n") << 4
                                              << "\"Style\"=hex:01,\\";
    QTest::newRow("cut off in a value") << QByteArray(header + keyLine + "\"Style\"=\"Wol") << 4 << "\"Style\"=\"Wol";
    QTest::newRow("Windows-1252 in a report") << hiveWith("\"Schl\xfcssel\"=dword:x\r\n") << 4
                                              << QStringLiteral("\"Schlüssel\"=dword:x");

    const QString v5 = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n") + keyText + "\r\n";
    QTest::newRow("5.00 UTF-16, stray line") << exported(v5 + "Style=Wölken\r\n") << 4 << "Style=Wölken";
    QTest::newRow("5.00 UTF-16, odd number of bytes") << exported(v5) + "x" << 4 << "";
    // Without the mark the bytes are taken one by one: "W", a zero, "i", a zero and so on, each
    // zero shown as a replacement character.
    QString shown;   // read as REGEDIT4, its zero bytes and the CR are control characters
    for (const QChar c : headerOf("5.00 UTF-16"))
        shown.append(c).append(QChar(QChar::ReplacementCharacter));
    // The line runs up to the 0a byte, so the CR and its zero byte still belong to it and give two
    // more.
    shown += QString(2, QChar::ReplacementCharacter);
    QTest::newRow("5.00 UTF-16 without byte-order mark") << utf16(v5) << 1 << shown;
    // The header text is right, but REGEDIT4 is not accepted in this encoding.
    QTest::newRow("REGEDIT4 in UTF-16") << exported(QStringLiteral("REGEDIT4\r\n\r\n")) << 1 << "REGEDIT4";
    // The byte f6 is "ö" in Windows-1252, but on its own it is not valid UTF-8, so the report
    // shows U+FFFD in its place.
    QTest::newRow("5.00 UTF-8, byte that is no UTF-8")
        << QByteArray(v5.toLatin1() + "\"Style\"=\"W\xf6lken\"\r\n") << 4 << QStringLiteral("\"Style\"=\"W\uFFFDlken\"");
    // clang-format on
}

// The first access that meets a file it cannot read moves the file aside,
// says so on the standard error stream, and goes on as with no key: the
// language switch works, in a new file.
void TestSettingsStore::malformedFileMovedAside()
{
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(QString, text);
    QVERIFY(putFile(hivePath(), file));

    QString outcome;
    const QString report = QString::fromLocal8Bit(stderrOf([&] { outcome = readThenWrite(); }));

    // "open" with two empty texts and no failure: the key was made anew, nothing was read from the
    // broken file, and the write went through.
    QCOMPARE(outcome, QStringLiteral("open, '', '', "));
    QCOMPARE(contents(hivePath()), hiveWith("\"Schl\xfcssel\"=\"Deutsch\"\r\n"));
    const QStringList aside = movedAside();
    // Moved once in the access, although two reads and a write follow the opening, and kept byte
    // for byte.
    QCOMPARE(aside.size(), 1);
    QCOMPARE(contents(aside.front()), file);
    // One line end, and that at the end of the report, means exactly one line was written.
    QCOMPARE(report.count(QLatin1Char('\n')), 1);
    QVERIFY2(report.endsWith(QLatin1Char('\n')), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("\"%1\"").arg(hivePath())), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("\"%1\"").arg(aside.front())), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("line %1 (%2)").arg(line).arg(text)),
             qPrintable(report));
}

void TestSettingsStore::movedAsideNeverOverwritten()
{
    const QByteArray first = hiveWith("\"Style\"=-\r\n");
    const QByteArray second = hiveWith("Style=Wolken\r\n");
    QVERIFY(putFile(hivePath(), first));
    // The read is what makes the store look at the file. It moves the file aside and leaves a new
    // one with an empty key, hence the empty text.
    QCOMPARE(stored(style), "");
    // Replaces the new file with a second broken one. It has to be moved to a name other than the
    // first one's.
    QVERIFY(putFile(hivePath(), second));
    QCOMPARE(stored(style), "");
    QByteArrayList kept;
    for (const QString& path : movedAside())
        kept << contents(path);
    // The names of the moved files are left open, so the contents are compared in sorted order.
    // The two differ first where one has a quote and the other an "S", and the quote sorts lower.
    std::sort(kept.begin(), kept.end());
    QCOMPARE(kept, (QByteArrayList{first, second}));
}

void TestSettingsStore::symbolicLinkWrittenThrough_data()
{
    // clang-format off
    QTest::addColumn<QStringList>("links");   // the settings file's link, and the links it leads through
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link") << QStringList{"../Daten/echt.reg"} << true;
    // Each link is relative to the folder it lies in: the first leads from the settings folder up
    // to zwischen.reg, the second from there into Daten.
    QTest::newRow("link to a link") << QStringList{"../zwischen.reg", "Daten/echt.reg"} << true;
    QTest::newRow("link to a file not there yet") << QStringList{"../Daten/echt.reg"} << false;
    // clang-format on
}

// The settings file is a link into another folder: the link stays as it is,
// and the file it leads to is replaced in its own folder.
void TestSettingsStore::symbolicLinkWrittenThrough()
{
    QFETCH(QStringList, links);
    QFETCH(bool, targetExists);
    const QString target = config_->filePath("Daten/echt.reg");
    const QByteArray before = hiveWith("\"Style\"=\"Wolken\"\r\n");
    // The target's folder exists in all rows, even where the target does not.
    QVERIFY(QDir().mkpath(config_->filePath("Daten")));
    QVERIFY(QDir().mkpath(QFileInfo(hivePath()).path()));
    if (targetExists)
        QVERIFY(putFile(target, before));
    QString link = hivePath();
    // Each link is made at the place the one before it points to; the last one points to the
    // target. cleanPath takes out the ".." so that the path can be used for the next link.
    for (const QString& to : links) {
        QCOMPARE(::symlink(QFile::encodeName(to), QFile::encodeName(link)), 0);
        link = QDir::cleanPath(QFileInfo(link).path() + QLatin1Char('/') + to);
    }
    // Stays zero when there is no target yet, and is compared only when there is one.
    struct stat old {};
    ::stat(QFile::encodeName(target), &old);

    access([](Registry& reg) { reg.writeString(language, "Deutsch"); });

    // Renaming a new file onto the link's own path would have turned the link into a regular file.
    QVERIFY(QFileInfo(hivePath()).isSymbolicLink());
    // readlink writes no terminating zero. The cleared buffer with one byte held back supplies it.
    char linked[4096] = {};
    QVERIFY(::readlink(QFile::encodeName(hivePath()), linked, sizeof linked - 1) > 0);
    QCOMPARE(QFile::decodeName(linked), links.front());
    const QByteArray expected = targetExists
        ? hiveWith("\"Style\"=\"Wolken\"\r\n\"Schl\xfcssel\"=\"Deutsch\"\r\n")
        : hiveWith("\"Schl\xfcssel\"=\"Deutsch\"\r\n");
    QCOMPARE(contents(target), expected);
    struct stat now {};
    QCOMPARE(::lstat(QFile::encodeName(target), &now), 0);
    QVERIFY(S_ISREG(now.st_mode));
    // A different inode shows that the file was replaced by a new one and not rewritten in place,
    // where a reader could meet half of it.
    if (targetExists)
        QVERIFY(now.st_ino != old.st_ino);
    // The lock and the temporary file are the target's, in the target's folder.
    QVERIFY(QFileInfo::exists(target + ".lock"));
    // The settings folder holds the link and nothing else, so no lock or temporary file was left
    // beside it.
    QCOMPARE(QDir(QFileInfo(hivePath()).path())
                 .entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(hivePath()).fileName()});
    QCOMPARE(stored(language), "Deutsch");
}

void TestSettingsStore::oneLockOneReadOneCommit_data()
{
    // clang-format off
    QTest::addColumn<bool>("fileBefore");
    QTest::addColumn<Writes>("writes");   // none: the start-up read
    QTest::addColumn<int>("reads");
    QTest::addColumn<int>("commits");
    // The key exists, so opening it changes nothing and nothing is written.
    QTest::newRow("start-up read") << true << Writes{} << 1 << 0;
    // There is nothing to read, but opening creates the key, which takes one commit even without a
    // write.
    QTest::newRow("start-up read, no file yet") << false << Writes{} << 0 << 1;
    QTest::newRow("language switch") << true << Writes{{language, "Deutsch"}, {number, 123}} << 1 << 1;
    QTest::newRow("style choice") << true << Writes{{style, "Wolken"}} << 1 << 1;
    QTest::newRow("setup tool, no file yet")
        << false << Writes{{language, "Englisch"}, {style, "Standard"}, {number, -1}} << 0 << 1;
    // clang-format on
}

// Each access of the programs' table locks once, opens the settings file for
// reading once (when there is one), and writes it at most once: one temporary
// file renamed onto it. The file system says so through inotify.
void TestSettingsStore::oneLockOneReadOneCommit()
{
    QFETCH(bool, fileBefore);
    QFETCH(Writes, writes);
    QFETCH(int, reads);
    QFETCH(int, commits);
    const QString folder = QFileInfo(hivePath()).path();
    // The folder has to exist before it can be watched, and the test's own file is put there
    // before the watch starts so that its opening is not counted.
    QVERIFY(QDir().mkpath(folder));
    if (fileBefore)
        QVERIFY(putFile(hivePath(),
                        hiveWith("\"Schl\xfcssel\"=\"Englisch\"\r\n\"Style\"=\"Wolken\"\r\n")));
    struct stat old {};
    ::stat(QFile::encodeName(hivePath()), &old);

    // Non-blocking, so the reading loop below ends when the events run out instead of waiting for
    // more.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    const auto closeWatch = qScopeGuard([&] { ::close(watch); });
    // Watching the folder reports the opening of files in it by name, and a rename under the new
    // name.
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(folder), IN_OPEN | IN_MOVED_TO) >= 0);

    {
        // The block ends the accessor's life before the events are read, so whatever its
        // destructor does is counted too.
        SettingsKeyAccess reg;
        if (writes.isEmpty()) {
            QCOMPARE(reg.readString(language), fileBefore ? "Englisch" : "");
            QCOMPARE(reg.readString(style), fileBefore ? "Wolken" : "");
        }
        for (const Write& w : writes) {
            if (const auto* text = std::get_if<QString>(&w.value))
                reg.writeString(w.name, *text);
            else
                reg.writeInteger(w.name, std::get<qint32>(w.value));
        }
        reg.closeKey();
    }

    QMap<QString, int> opened;
    QMap<QString, int> renamedOnto;
    // The bytes are read as inotify_event structures, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        // One read can return several events of different lengths. The next one starts after the
        // fixed part plus len bytes, which cover the name and its padding.
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            // len is 0 when the event concerns the folder itself; that is counted under the empty
            // name.
            const QString name = event->len ? QFile::decodeName(event->name) : QString();
            if (event->mask & IN_OPEN)
                ++opened[name];
            if (event->mask & IN_MOVED_TO)
                ++renamedOnto[name];
            p += sizeof(inotify_event) + event->len;
        }
    }
    const QString file = QFileInfo(hivePath()).fileName();
    QCOMPARE(opened.value(file + ".lock"), 1);
    QCOMPARE(opened.value(file), reads);
    // Opened under its own name, so writing the temporary file does not count as opening the
    // settings file.
    QCOMPARE(opened.value(file + ".tmp"), commits);
    QCOMPARE(renamedOnto.value(file), commits);
    struct stat now {};
    QCOMPARE(::stat(QFile::encodeName(hivePath()), &now), 0);
    // With a file beforehand, it is still the same file exactly when nothing was committed.
    // Without one, both sides are false and the check says nothing.
    QCOMPARE(fileBefore && now.st_ino == old.st_ino, fileBefore && commits == 0);
}

void TestSettingsStore::failedCommitNamesFirstWrite_data()
{
    // clang-format off
    QTest::addColumn<Writes>("writes");
    QTest::addColumn<QString>("failure");
    QTest::newRow("language switch") << Writes{{language, "Deutsch"}, {number, 123}} << language;
    QTest::newRow("style choice") << Writes{{style, "Wolken"}} << style;
    QTest::newRow("setup tool") << Writes{{language, "Englisch"}, {style, "Standard"}, {number, -1}} << language;
    // The second name cannot be encoded and is refused, yet the failure has to name the language:
    // its write came first and is lost as well.
    QTest::newRow("a refused write after one that is then lost")
        << Writes{{language, "Deutsch"}, {QString::fromUtf8("Stil☁"), "Wolken"}} << language;
    // clang-format on
}

// The writes of an access reach the file when the key is closed. When the
// file cannot take them, none is written, and the failure names the access's
// first write, whose value is the first one lost. The lock is free again.
void TestSettingsStore::failedCommitNamesFirstWrite()
{
    QFETCH(Writes, writes);
    QFETCH(QString, failure);
    const QByteArray before = hiveWith("\"Schl\xfcssel\"=\"Englisch\"\r\n");
    QVERIFY(putFile(hivePath(), before));
    // Root cannot put a file where a folder is either.
    QVERIFY(QDir().mkpath(hivePath() + ".tmp"));

    // The folder with the temporary file's name blocks the commit and nothing before it. In the
    // rows without a refused name the writes themselves succeed and the failure comes from the
    // closing.
    const QString message = failureOf([&](Registry& reg) {
        for (const Write& w : writes) {
            if (const auto* text = std::get_if<QString>(&w.value))
                reg.writeString(w.name, *text);
            else
                reg.writeInteger(w.name, std::get<qint32>(w.value));
        }
    });

    QCOMPARE(message, QStringLiteral("Fehler beim Setzen der Daten für '%1'").arg(failure));
    QCOMPARE(contents(hivePath()), before);
    QFile lockFile(hivePath() + ".lock");
    QVERIFY(lockFile.open(QIODevice::ReadOnly));
    // The lock belongs to the open file, not to the process, so this separate opening would be
    // refused even if an accessor in this very process still held it. LOCK_NB makes that a failure
    // instead of a hang.
    QCOMPARE(::flock(lockFile.handle(), LOCK_EX | LOCK_NB), 0);
}

// An access that ends with an exception of its own is closed by the
// accessor's destructor: what it wrote is written, and the lock is free.
void TestSettingsStore::destructorClosesAccess()
{
    try {
        // closeKey() is not called. The exception leaves the block, and the accessor is destroyed
        // on the way to the handler.
        SettingsKeyAccess reg;
        reg.writeString(style, "Wolken");
        throw std::runtime_error("handler stops");
    } catch (const std::runtime_error&) {}
    QCOMPARE(contents(hivePath()), hiveWith("\"Style\"=\"Wolken\"\r\n"));
    QFile lockFile(hivePath() + ".lock");
    QVERIFY(lockFile.open(QIODevice::ReadOnly));
    QCOMPARE(::flock(lockFile.handle(), LOCK_EX | LOCK_NB), 0);
}

void TestSettingsStore::concurrentWritersLoseNothing_data()
{
    // clang-format off
    QTest::addColumn<QString>("format");
    for (const QString& format : formats)
        QTest::newRow(qPrintable(format)) << format;
    // clang-format on
}

void TestSettingsStore::concurrentWritersLoseNothing()
{
    QFETCH(QString, format);
    constexpr int writes = 40;
    // Holds another program's key and not the settings key, so whichever writer comes first has to
    // create it.
    const QByteArray foreign = exported(
        format,
        headerOf(format) + "\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Anders]\r\n\"x\"=\"y\"\r\n\r\n");
    QVERIFY(putFile(hivePath(), foreign));
    const QStringList names{"W1", "W2", "W3", "W4", "W5", "W6"};

    // Six processes change the same file 40 times each. Every change rewrites the file, so a
    // writer working from an outdated copy would undo another's value.
    Processes writers = startWriters(names, writes, 0);
    // Readers take no lock: whenever they look, the file is whole.
    QDeadlineTimer deadline(60000);
    for (auto& writer : writers) {
        // Waits two milliseconds at a time and parses the file in between, so many moments of the
        // writing are seen. The deadline of 60 seconds covers all the writers together.
        while (!writer->waitForFinished(2)) {
            QVERIFY(RegFile::parse(contents(hivePath())));
            QVERIFY(!deadline.hasExpired());
        }
        QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer->exitCode(), 0);
    }
    // The value is the number of the write, the filler and "end"; with a filler of length 0 the
    // last one is "40::end". An older number would mean a lost write.
    for (const QString& name : names)
        QCOMPARE(stored(name), QStringLiteral("%1::end").arg(writes));
    // The settings key is added behind the other program's key, so the file still begins with the
    // very same bytes.
    QVERIFY(contents(hivePath()).startsWith(foreign));
}

void TestSettingsStore::killedWritersLeaveWholeFile_data()
{
    // clang-format off
    concurrentWritersLoseNothing_data();
    // clang-format on
}

void TestSettingsStore::killedWritersLeaveWholeFile()
{
    QFETCH(QString, format);
    constexpr int rounds = 60;
    constexpr int length = 20000; // large values: a write takes a while
    // The filler must have all 20000 characters and the end mark after it, so a value cut short
    // does not match.
    const QRegularExpression whole(QStringLiteral("^\\d+:x{%1}:end$").arg(length));
    const QStringList names{"C1", "C2", "C3"};
    const QByteArray start
        = exported(format, headerOf(format) + "\r\n\r\n" + QString::fromLatin1(keyLine) + "\r\n");
    QVERIFY(putFile(hivePath(), start));
    // Everything up to the first line feed byte: the byte-order mark, if there is one, and the
    // header. It shows that the file keeps its format through all rounds.
    const QByteArray formatStart = start.left(start.indexOf('\n'));

    for (int round = 0; round < rounds; ++round) {
        // A count of 0 lets the writers go on until they are killed. The file carries over from
        // round to round, along with any lock or temporary file the last round left.
        Processes writers = startWriters(names, 0, length);
        // A random wait of 5 to 39 milliseconds makes the kills hit different steps of a write.
        QTest::qSleep(QRandomGenerator::global()->bounded(5, 40));
        for (auto& writer : writers) {
            // A killed process gets no chance to clean up. Waiting for its end makes sure that
            // nothing writes any more when the file is read below.
            writer->kill();
            writer->waitForFinished();
        }
        const QByteArray now = contents(hivePath());
        const auto hive = RegFile::parse(now);
        QVERIFY2(hive, qPrintable(QStringLiteral("round %1").arg(round)));
        QVERIFY(now.startsWith(formatStart));
        for (const QString& name : names) {
            // A writer may be killed before its first commit, so a value can be missing in the
            // early rounds. If it is there, it has to be whole.
            if (hive->value(fullKey(), name))
                QVERIFY2(whole.match(stored(name)).hasMatch(), qPrintable(name));
        }
    }
    // Each writer got writes through.
    for (const QString& name : names)
        QVERIFY2(whole.match(stored(name)).hasMatch(), qPrintable(name));
    // stored() would have moved an unreadable file aside, so an empty list confirms that the
    // accessors, too, could read the file throughout.
    QCOMPARE(movedAside(), QStringList());
}

// A core application is enough, so the test runs without a display.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
