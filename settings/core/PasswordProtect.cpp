#include "PasswordProtect.h"
#include "AppError.h"
#include "Globals.h"
#include "SettingsTexts.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef _WIN32
#include <windows.h>
#include <wincrypt.h>
#else
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace PasswordProtect {

namespace {

// Marks a protected value, so that a password in clear is told apart from it.
const QLatin1String Prefix("enc:");

QString g_keyFilePath;

#ifdef _WIN32

// DPAPI seals with the user's logon secret: no key of our own is needed.
QByteArray seal(const QByteArray &plain)
{
    DATA_BLOB in{DWORD(plain.size()), reinterpret_cast<BYTE *>(const_cast<char *>(plain.constData()))};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, L"Tersolins", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        throw SettingsError(QStringLiteral("The password could not be protected (error %1)").arg(GetLastError()));
    QByteArray sealed(reinterpret_cast<const char *>(out.pbData), int(out.cbData));
    LocalFree(out.pbData);
    return sealed;
}

bool openSealed(const QByteArray &sealed, QByteArray &plain)
{
    DATA_BLOB in{DWORD(sealed.size()), reinterpret_cast<BYTE *>(const_cast<char *>(sealed.constData()))};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return false;
    plain = QByteArray(reinterpret_cast<const char *>(out.pbData), int(out.cbData));
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return true;
}

#else

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// link() failed because the file system makes no hard links.
bool noHardLinks(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

// What the key file holds.
enum class KeyFile {
    Whole,
    Missing,
    Empty,       // left by an earlier version killed between making and writing it: no key sealed anything
    WrongSize,   // something that is no key of this program: never replaced
    Unreadable
};

// The folder, locked against other copies of the program while a key file
// that is there but empty is replaced. held() is false where the system has
// no such lock (a network drive).
class FolderLock {
public:
    explicit FolderLock(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        int result;
        do
            result = ::flock(m_fd, LOCK_EX);
        while (result != 0 && errno == EINTR);
        m_held = result == 0;
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);   // also lets the lock go
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    bool held() const { return m_held; }
    // Puts the folder's entries on the disk: a new name in it survives a power
    // cut. A folder that cannot be opened or synced as such (EINVAL: some
    // network file systems) holds the name all the same.
    bool sync() const { return m_fd < 0 || ::fsync(m_fd) == 0 || errno == EINVAL; }

private:
    int m_fd;
    bool m_held = false;
};

// A file of the program's temporary names (".tersolins-tmp-key-XXXXXX", the
// kind TempName::Key of the start-up clean-up, which takes one that a killed
// copy left) in folder, readable by the user alone. Its name goes with the object.
class KeyTemporary {
public:
    explicit KeyTemporary(const QString &folder)
    {
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            QByteArray random;
            for (int i = 0; i < 6; ++i)
                random += letters[randombytes_uniform(uint32_t(sizeof letters - 1))];
            m_path = QFile::encodeName(folder) + "/.tersolins-tmp-key-" + random;
            m_fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
        m_error = m_fd < 0 ? errno : 0;
    }
    ~KeyTemporary()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_placed)
            ::unlink(m_path.constData());
    }
    KeyTemporary(const KeyTemporary &) = delete;
    KeyTemporary &operator=(const KeyTemporary &) = delete;

    int error() const { return m_error; }
    // Writes bytes whole and puts them on the disk; false with error() set.
    bool write(const unsigned char *bytes, size_t size)
    {
        for (size_t done = 0; done < size;) {
            const ssize_t n = ::write(m_fd, bytes + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return fail(n < 0 ? errno : ENOSPC);
            done += size_t(n);
        }
        return ::fsync(m_fd) == 0 || fail(errno);
    }
    // Gives the file the name path unless that name is taken (errno EEXIST);
    // the temporary name goes with the object.
    bool linkTo(const QByteArray &path) { return ::link(m_path.constData(), path.constData()) == 0 || fail(errno); }
    // Puts the file in the place of path, whatever is there.
    bool renameTo(const QByteArray &path)
    {
        if (::rename(m_path.constData(), path.constData()) != 0)
            return fail(errno);
        m_placed = true;
        return true;
    }

private:
    bool fail(int error)
    {
        m_error = error;
        return false;
    }

    QByteArray m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_placed = false;
};

// The key lives in a file that only the user may read; it is made on first use.
class Key {
public:
    Key() { sodium_memzero(m_bytes, sizeof m_bytes); }
    ~Key() { sodium_memzero(m_bytes, sizeof m_bytes); }
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
    const unsigned char *bytes() const { return m_bytes; }

    // Reads the key file; error holds the system's reason of Unreadable.
    KeyFile read(int &error)
    {
        const int fd = ::open(QFile::encodeName(keyFilePath()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error = errno;
            // No folder of the key's name either: it is made, or says why not.
            return error == ENOENT || error == ENOTDIR ? KeyFile::Missing : KeyFile::Unreadable;
        }
        // Something else of the key's name (a folder, a pipe) is no key either.
        struct stat file;
        if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
            ::close(fd);
            return KeyFile::WrongSize;
        }
        // One byte more than a key: a longer file is no key.
        unsigned char bytes[sizeof m_bytes + 1];
        size_t size = 0;
        ssize_t n = 0;
        while (size < sizeof bytes && ((n = ::read(fd, bytes + size, sizeof bytes - size)) > 0 || (n < 0 && errno == EINTR)))
            size += size_t(std::max<ssize_t>(n, 0));
        error = errno;
        ::close(fd);
        KeyFile state = KeyFile::WrongSize;
        if (n < 0)
            state = KeyFile::Unreadable;
        else if (size == 0)
            state = KeyFile::Empty;
        else if (size == sizeof m_bytes) {
            std::memcpy(m_bytes, bytes, sizeof m_bytes);
            state = KeyFile::Whole;
        }
        sodium_memzero(bytes, sizeof bytes);
        return state;
    }

    // Reads the key, or makes a new key file (mode 0600) when there is none.
    // A reader sees no key file or a whole one: the key is written and synced
    // under a temporary name first, and takes the key's name only where no
    // other copy of the program put its key meanwhile (which is then used).
    void readOrCreate()
    {
        const QString path = keyFilePath();
        int error = 0;
        const KeyFile before = read(error);
        if (usable(before, path, error))
            return;
        const QString folder = QFileInfo(path).absolutePath();
        if (!QFileInfo::exists(folder)) {
            QDir().mkpath(QFileInfo(folder).absolutePath());
            ::mkdir(QFile::encodeName(folder).constData(), 0700);
        }
        KeyTemporary made(folder);
        if (made.error() != 0)
            throw SettingsError(SettingsTexts::keyFileNotMade(Globals::IsGreek(), path, systemReason(made.error())));
        unsigned char fresh[sizeof m_bytes];
        randombytes_buf(fresh, sizeof fresh);
        const bool written = made.write(fresh, sizeof fresh);
        sodium_memzero(fresh, sizeof fresh);
        if (!written)
            throw SettingsError(SettingsTexts::keyFileNotWritten(Globals::IsGreek(), path, systemReason(made.error())));

        const FolderLock lock(folder);
        const QByteArray name = QFile::encodeName(path);
        // A name that stays taken though it names no file (a dangling link)
        // ends the attempts.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const KeyFile state = read(error);
            if (usable(state, path, error))
                return;
            bool placed = false;
            if (state == KeyFile::Missing) {
                placed = made.linkTo(name);
                // A file system without hard links (some network shares, a FAT
                // drive): the key takes its name by a rename, under the
                // folder's lock where there is one.
                if (!placed && noHardLinks(made.error()))
                    placed = made.renameTo(name);
            } else if (lock.held())
                placed = made.renameTo(name);   // an empty file, while no other copy can replace it
            else
                throw SettingsError(SettingsTexts::keyFileDamaged(Globals::IsGreek(), path));
            if (!placed && made.error() == EEXIST)
                continue;   // another copy's key came first: that one is read and used
            if (!placed)
                throw SettingsError(SettingsTexts::keyFileNotMade(Globals::IsGreek(), path, systemReason(made.error())));
            if (!lock.sync())
                throw SettingsError(SettingsTexts::keyFileNotWritten(Globals::IsGreek(), path, systemReason(errno)));
            // The file placed holds what was written: the key in use.
            if (read(error) != KeyFile::Whole)
                throw SettingsError(SettingsTexts::keyFileNotWritten(Globals::IsGreek(), path, systemReason(error)));
            return;
        }
        throw SettingsError(SettingsTexts::keyFileNotMade(Globals::IsGreek(), path, systemReason(EEXIST)));
    }

private:
    // True for a whole key; throws for a file that can hold none and may not
    // be replaced; false where a key is to be made.
    static bool usable(KeyFile state, const QString &path, int error)
    {
        switch (state) {
        case KeyFile::Whole:
            return true;
        case KeyFile::Missing:
        case KeyFile::Empty:
            return false;
        case KeyFile::WrongSize:
            throw SettingsError(SettingsTexts::keyFileDamaged(Globals::IsGreek(), path));
        case KeyFile::Unreadable:
            break;
        }
        throw SettingsError(SettingsTexts::keyFileUnreadable(Globals::IsGreek(), path, systemReason(error)));
    }

    unsigned char m_bytes[crypto_secretbox_KEYBYTES];
};

void startSodium()
{
    if (sodium_init() < 0)
        throw SettingsError(SettingsTexts::encryptionNotStarted(Globals::IsGreek()));
}

// The nonce, then the sealed text with its authentication tag.
QByteArray seal(const QByteArray &plain)
{
    startSodium();
    Key key;
    key.readOrCreate();
    QByteArray sealed(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), '\0');
    auto *out = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(plain.constData()),
                          quint64(plain.size()), out, key.bytes());
    return sealed;
}

bool openSealed(const QByteArray &sealed, QByteArray &plain)
{
    const int overhead = int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
    if (sealed.size() < overhead || sodium_init() < 0)
        return false;
    Key key;
    int error = 0;
    if (key.read(error) != KeyFile::Whole) {
        // Without the key the sealed password is lost to this user; saying where
        // the key was looked for is more use than the server's "Access denied".
        const QString path = keyFilePath();
        if (!QFileInfo::exists(path))
            throw SettingsError(SettingsTexts::keyFileMissing(Globals::IsGreek(), QFileInfo(path).absoluteFilePath()));
        return false;
    }
    const auto *in = reinterpret_cast<const unsigned char *>(sealed.constData());
    plain = QByteArray(sealed.size() - overhead, '\0');
    return crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), in + crypto_secretbox_NONCEBYTES,
                                      quint64(sealed.size()) - crypto_secretbox_NONCEBYTES, in, key.bytes())
        == 0;
}

#endif

}

QString protect(const QString &clear)
{
    if (clear.isEmpty())
        return QString();
    return Prefix + QString::fromLatin1(seal(clear.toUtf8()).toBase64());
}

QString unprotect(const QString &stored)
{
    if (!stored.startsWith(Prefix))
        return stored;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(Prefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    QByteArray plain;
    if (!decoded || !openSealed(*decoded, plain))
        return stored;
    return QString::fromUtf8(plain);
}

QString keyFilePath()
{
    if (g_keyFilePath.isEmpty())
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/tersolins/secret.key");
    return g_keyFilePath;
}

void setKeyFilePath(const QString &path)
{
    g_keyFilePath = path;
}

}
