// Boost.URL is used header-only: its compiled part is built into the core once, here.
#include <boost/url/src.hpp>
