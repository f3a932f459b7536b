#include "TestSupport.h"
#include "BoardBuilder.h"
#include "BoardModel.h"
#include "Database.h"
#include "DateValue.h"
#include "Globals.h"
#include "RoomTable.h"

TEST(Board, builds)
{
    EXPECT_EQ(1, 1);
}
