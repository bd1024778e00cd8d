#include "queries/business_date.h"
