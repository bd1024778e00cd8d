/*
 * Reports the master's network state as pairs of wish and result, so that a screen can show where
 * they differ. `enabled`, `advertise` and `port` are the wishes; `listening_on`, `advertising` and
 * `error` are the results.
 */
#pragma once

#include "json/record.h"

namespace tessaron {

struct LanStatus {
  RECORD(LanStatus,
         "What the master's LAN presence is set to beside what it actually is: what the venue asked for next "
         "to what the machine managed. A port taken by another program is otherwise only seen from a device "
         "that will not join.");
  // With just the master and an assistant paired, an unanswered venue reads as false; one more
  // active device of another role turns it true.
  FIELD(bool, enabled,
        "Asked for: does this venue run more than one device? While the venue has never answered, it is "
        "inferred: true when an active device other than the master or an assistant is paired.");
  FIELD(bool, answered,
        "Whether the venue has actually answered, as opposed to `enabled` being inferred; the screen says so "
        "instead of presenting an inference as a choice somebody made.");
  FIELD(bool, advertise,
        "Asked for: announce the master over mDNS. It matters only while `enabled` is true.");
  // The range must be checked before the value is narrowed to 16 bits: 70000 would become 4464 and
  // pass for a valid port.
  FIELD(u16, port,
        "Asked for: the LAN port; a stored value that is no port number or is below 1024 reads as 7355.");
  // Null with `enabled` true and `error` set is a failure; null with both off is the normal
  // single-device state.
  FIELD(std::optional<u16>, listening_on,
        "Managed: the port actually bound. Null means not listening, which is normal with multi-device off "
        "and a failure with it on; `error` tells the two apart.");
  FIELD(bool, advertising,
        "Managed: whether the mDNS advertisement is up. A network that swallows multicast gives a working "
        "server and no advertisement.");
  FIELD(std::optional<std::string>, error,
        "Managed: why there is no server, in words, when the venue asked for one; null otherwise.");
  FIELD(std::optional<std::string>, cert_sha256,
        "The SHA-256 fingerprint of this master's LAN certificate. The pairing panel shows its first "
        "characters, and the joining screen those of whatever answered at the typed address, so that the "
        "person can see that the code goes to this device. Null when the certificate can be neither loaded "
        "nor created.");
  // Sorting makes two reports from an unchanged network equal, whatever order the system lists its
  // interfaces in.
  FIELD(std::vector<std::string>, addresses,
        "This master's addresses on the venue network, what a joining device is told to type: loopback and "
        "link-local left out, sorted, without repeats.");
  FIELD(std::string, master_device_id,
        "Which row of the device registry is this device. It cannot be told from the role: a promoted "
        "replica keeps the device that it replaced in its registry, master role and all.");
};

}  // namespace tessaron
