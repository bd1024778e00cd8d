#include "projection/lookups.h"

#include <net/if.h>
#include <vector>

#include "base/result.h"
#include "db/connection.h"
#include "model/tender.h"
