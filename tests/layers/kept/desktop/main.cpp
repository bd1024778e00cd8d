#include "app/application.h"
#include "platform/folders.h"
