/*
 * Gives callers that want no progress window a Progress whose every call does nothing.
 */
#include "Progress.h"

namespace {

class NoProgress : public Progress {
public:
    void begin(const QString &, int) override {}
    void advance(int) override {}
    void end() override {}
};

}

Progress &Progress::none()
{
    static NoProgress silent;
    return silent;
}
