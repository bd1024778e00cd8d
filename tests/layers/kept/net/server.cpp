#include <boost/asio.hpp>

#include "net/http.h"
#include "net/stream.h"
