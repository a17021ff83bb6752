// The dyeing-inspection windows worked through their named controls.
#include "AppTest.h"
