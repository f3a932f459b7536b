// LoadSettings and SaveSettings: the settings file's rules live here.
#include "Globals.h"
#include "AppError.h"
#include "IniFile.h"

namespace Globals {

void LoadSettings()
{
    // filled in with the settings file work
}

void SaveSettings()
{
}

}
