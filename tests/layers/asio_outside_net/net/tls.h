#pragma once

#include "net/stream.h"
