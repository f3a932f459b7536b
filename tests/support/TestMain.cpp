/*
 * Sets up a test run that needs no display, then hands control to GoogleTest. It chooses the
 * offscreen platform when none is named, makes a runtime folder when none is set, pins the locale
 * and creates the application object that the widgets need.
 */
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The folder gets owner-only permissions, as Qt expects of a runtime folder; mkpath also
    // succeeds when an earlier run left the folder behind.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray dir = QDir::tempPath().toUtf8() + "/tersolins-runtime";
        QDir().mkpath(QString::fromUtf8(dir));
        QFile::setPermissions(QString::fromUtf8(dir), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
    // Dates in texts follow the locale; the tests pin a known one.
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varduna"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
