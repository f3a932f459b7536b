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
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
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

// The key lives in a file that only the user may read; it is made on first use.
class Key {
public:
    Key() { sodium_memzero(m_bytes, sizeof m_bytes); }
    ~Key() { sodium_memzero(m_bytes, sizeof m_bytes); }
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
    const unsigned char *bytes() const { return m_bytes; }

    // False when there is no usable key file.
    bool read()
    {
        QFile file(keyFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const qint64 n = file.read(reinterpret_cast<char *>(m_bytes), sizeof m_bytes);
        char extra;
        return n == qint64(sizeof m_bytes) && file.read(&extra, 1) == 0;
    }

    // Reads the key, or makes a new key file (mode 0600) when there is none.
    void readOrCreate()
    {
        const QString path = keyFilePath();
        const QString folder = QFileInfo(path).absolutePath();
        if (!QFileInfo::exists(folder)) {
            QDir().mkpath(QFileInfo(folder).absolutePath());
            ::mkdir(QFile::encodeName(folder).constData(), 0700);
        }
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != EEXIST)
                throw SettingsError(QStringLiteral("Cannot create the key file \"%1\": %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
            if (!read())
                throw SettingsError(QStringLiteral("The key file \"%1\" is damaged").arg(path));
            return;
        }
        randombytes_buf(m_bytes, sizeof m_bytes);
        const bool written = ::write(fd, m_bytes, sizeof m_bytes) == ssize_t(sizeof m_bytes);
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            ::unlink(QFile::encodeName(path).constData());
            throw SettingsError(QStringLiteral("Cannot write the key file \"%1\"").arg(path));
        }
    }

private:
    unsigned char m_bytes[crypto_secretbox_KEYBYTES];
};

void startSodium()
{
    if (sodium_init() < 0)
        throw SettingsError(QStringLiteral("The encryption library could not be started"));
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
    if (!key.read()) {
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
