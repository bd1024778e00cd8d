# What the updater trusts, fixed when the program is built: no setting can change it, since whoever could would
# be able to install anything. A build that names no key trusts no update at all: it cannot update itself, and a
# newer Debian package is how it moves on. A maker's build names the maker's key and feed. The repository's test
# key pair (tests/support/update-feed) has its secret half in the tree, so no build may trust it: tests give it
# to the program they start, with `--trust-update-key`.

set(TESSARON_TEST_UPDATE_KEY
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgOUI2MENENjUwM0ZFRUU0MwpSV1JEN3Y0RFpjMWdteE9JRjhoeHEwZnRnZThiVndaTjdxOU9CWm9RQi9ZRTQ1cCtHUlQveG5vRgo=")
set(TESSARON_UPDATE_PUBLIC_KEY ""
    CACHE STRING "The maker's update signing key: its minisign public key file, in base64 (152 characters); empty for none")
set(TESSARON_UPDATE_ENDPOINT "https://download.tessaron.invalid/tessaron-stable/latest.json"
    CACHE STRING "The update manifest that a check asks when the venue names none")
option(TESSARON_PUBLISHED "A build that is published to venues, which must name the real update key and feed" OFF)

string(LENGTH "${TESSARON_UPDATE_PUBLIC_KEY}" key_length)
if(NOT key_length EQUAL 0 AND NOT key_length EQUAL 152)
  message(FATAL_ERROR "TESSARON_UPDATE_PUBLIC_KEY must be a minisign public key file in base64, 152 characters")
endif()
# A build folder configured before kept the test key in its cache: it is dropped, not trusted.
if(TESSARON_UPDATE_PUBLIC_KEY STREQUAL TESSARON_TEST_UPDATE_KEY)
  message(WARNING "TESSARON_UPDATE_PUBLIC_KEY named the repository's test key, whose secret half anyone can read: "
                  "this build trusts no update key instead")
  set(TESSARON_UPDATE_PUBLIC_KEY "" CACHE STRING
      "The maker's update signing key: its minisign public key file, in base64 (152 characters); empty for none" FORCE)
endif()
string(LENGTH "${TESSARON_UPDATE_PUBLIC_KEY}" key_length)
if(NOT TESSARON_UPDATE_ENDPOINT MATCHES "^https://")
  message(FATAL_ERROR "TESSARON_UPDATE_ENDPOINT must be an https URL")
endif()
if(TESSARON_PUBLISHED)
  if(key_length EQUAL 0)
    message(FATAL_ERROR "a published build must trust the maker's update key: set TESSARON_UPDATE_PUBLIC_KEY")
  endif()
  if(TESSARON_UPDATE_ENDPOINT MATCHES "\\.invalid/")
    message(FATAL_ERROR "a published build needs the real update feed: set TESSARON_UPDATE_ENDPOINT")
  endif()
endif()

set_property(SOURCE src/update/built_in.cpp PROPERTY COMPILE_DEFINITIONS
             TESSARON_UPDATE_PUBLIC_KEY="${TESSARON_UPDATE_PUBLIC_KEY}"
             TESSARON_UPDATE_ENDPOINT="${TESSARON_UPDATE_ENDPOINT}")
