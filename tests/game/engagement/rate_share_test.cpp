#include "tests/engagement/framework_fixture.h"
