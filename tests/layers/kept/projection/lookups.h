#pragma once

#include "db/connection.h"
