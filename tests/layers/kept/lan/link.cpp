#include "config/settings.h"
#include "engine/engine.h"
#include "net/http.h"
