// Seals a password with the per-user key file KEYFILE as the program does and
// prints the sealed text. With "hold" it stops before it writes the bytes of a
// new key, announcing "holding" on standard output, and goes on when a line
// arrives on standard input (or waits there to be killed). With "nolink" its
// file system makes no hard links:
//   key_helper KEYFILE PASSWORD [hold|nolink]
#include "AppError.h"
#include "PasswordProtect.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
bool hold = false;
bool noLinks = false;
}

// Takes the place of the C library's too: as a file system without hard links.
extern "C" int link(const char *from, const char *to)
{
    if (noLinks) {
        errno = EPERM;
        return -1;
    }
    return int(::syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}

// Takes the place of the C library's for this program; the key's bytes are
// the one write of their size to a file.
extern "C" ssize_t write(int fd, const void *bytes, size_t size)
{
    if (hold && fd > 2 && size == 32) {
        hold = false;
        std::printf("holding\n");
        std::fflush(stdout);
        char line;
        while (::read(0, &line, 1) == 1 && line != '\n') {
        }
    }
    return ssize_t(::syscall(SYS_write, fd, bytes, size));
}

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "hold") != 0 && std::strcmp(argv[3], "nolink") != 0)) {
        std::fprintf(stderr, "usage: key_helper KEYFILE PASSWORD [hold|nolink]\n");
        return 2;
    }
    hold = argc == 4 && std::strcmp(argv[3], "hold") == 0;
    noLinks = argc == 4 && std::strcmp(argv[3], "nolink") == 0;
    PasswordProtect::setKeyFilePath(QString::fromLocal8Bit(argv[1]));
    try {
        std::printf("%s\n", PasswordProtect::protect(QString::fromLocal8Bit(argv[2])).toLatin1().constData());
    } catch (const AppError &e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
