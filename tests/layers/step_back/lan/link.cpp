#include "net/../app/application.h"
