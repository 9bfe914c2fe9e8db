#include "tests/game/engagement/framework_fixture.h"
