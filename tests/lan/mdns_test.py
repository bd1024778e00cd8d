"""Checks discovery against python3-zeroconf, across two network namespaces joined by a virtual cable.

    mdns_test.py PATH_OF_TESSARON_HEADLESS

The master lives in one namespace and zeroconf in the other, so no multicast leaves this machine.
"""

import json
import os
import socket
import subprocess
import sys
import time

from headless_host import expect, headless_host

SKIPPED = 77
SERVICE = "_tessaron._tcp.local."
MASTER_ADDRESS, PEER_ADDRESS = "10.73.55.1", "10.73.55.2"
THIS_SCRIPT = [sys.executable, __file__]
PIPES = {"stdin": subprocess.PIPE, "stdout": subprocess.PIPE, "text": True}


def ip(*commands):
    for command in commands:
        subprocess.run(["ip", *command.split()], check=True)



def run_peer():
    """Announces three masters of its own, then answers each line of its input with the others that it sees."""
    from zeroconf import ServiceBrowser, ServiceInfo, Zeroconf

    print("waiting for the cable", flush=True)
    sys.stdin.readline()
    ip("link set lo up", f"address add {PEER_ADDRESS}/24 dev far", "link set far up")
    zeroconf = Zeroconf(interfaces=[PEER_ADDRESS])
    own = set()
    for number, (device_id, epoch) in enumerate([("odd", "7a"), ("promoted", "12"), ("promoted", "12")]):
        info = ServiceInfo(SERVICE, f"Peer {number}.{SERVICE}", port=7400, server=f"peer-{number}.local.",
                           addresses=[socket.inet_aton(PEER_ADDRESS)],
                           properties={"deviceId": device_id, "epoch": epoch})
        zeroconf.register_service(info)
        own.add(info.name)

    seen = set()

    def note(name, state_change, **_):
        (seen.discard if state_change.name == "Removed" else seen.add)(name)

    def describe(name):
        info = zeroconf.get_service_info(SERVICE, name)
        return info and {"name": name, "host": info.server, "port": info.port, "addresses": info.parsed_addresses(),
                         "txt": [[key.decode(), value.decode()] for key, value in info.properties.items()]}

    ServiceBrowser(zeroconf, SERVICE, handlers=[note])
    print("ready", flush=True)
    for _ in sys.stdin:
        print(json.dumps([describe(name) for name in seen - own]), flush=True)
    zeroconf.close()


class Peer:
    def __init__(self, process):
        self.process = process
        process.stdout.readline()
        ip(f"link add near type veth peer name far netns {process.pid}",
           f"address add {MASTER_ADDRESS}/24 dev near", "link set near up")
        self.ask()

    def ask(self):
        print(file=self.process.stdin, flush=True)
        return self.process.stdout.readline()

    def sees(self, wanted):
        """What it sees once that is `wanted`, or after fifteen seconds."""
        deadline = time.monotonic() + 15
        while (found := json.loads(self.ask())) != wanted and time.monotonic() < deadline:
            time.sleep(0.2)
        return found



def check(invoke, peer):
    found = invoke("discover_masters")
    expect("each master is found once, the highest epoch first",
           [(master["deviceId"], master["epoch"], master["host"], master["port"]) for master in found],
           [("promoted", 12, PEER_ADDRESS, 7400), ("odd", 0, PEER_ADDRESS, 7400)])

    invoke("setup_master")
    invoke("set_venue_config", entries=[["venue.name", "Café Aurora"]])
    invoke("staff_create", name="Ana", role="owner")
    network = {"enabled": True, "port": 7355, "actorStaffId": invoke("get_staff")[0]["id"]}
    status = invoke("set_lan_settings", advertise=True, **network)
    expect("the status tells of it", (status["advertising"], status["addresses"]), (True, [MASTER_ADDRESS]))

    device_id = status["masterDeviceId"]
    txt = [["venue", "Café Aurora"], ["deviceId", device_id], ["epoch", "0"], ["version", invoke("app_version")]]
    announced = [{"name": f"Café Aurora.{SERVICE}", "host": f"{device_id}.local.", "port": 7355,
                  "addresses": [MASTER_ADDRESS], "txt": txt}]
    expect("zeroconf resolves the master", peer.sees(announced), announced)
    expect("a device on the master's own machine finds it",
           [master["port"] for master in invoke("discover_masters") if master["deviceId"] == device_id], [7355])

    invoke("set_lan_settings", advertise=False, **network)
    expect("the master says goodbye", peer.sees([]), [])


def run_master(program):
    ip("link set lo up")
    with subprocess.Popen(["unshare", "--net", *THIS_SCRIPT, "--peer"], **PIPES) as process:
        peer = Peer(process)
        with headless_host(program) as invoke:
            check(invoke, peer)


def main(argument, *rest):
    if argument == "--peer":
        return run_peer()
    if argument == "--master":
        return run_master(*rest)

    os.environ["PATH"] += os.pathsep + "/usr/sbin"
    isolated = ["unshare", "--map-root-user", "--net"]
    if subprocess.run([*isolated, "ip", "link", "add", "type", "veth"]).returncode != 0:
        print("skipped: this machine does not let the test make network namespaces")
        return SKIPPED
    return subprocess.run([*isolated, *THIS_SCRIPT, "--master", argument]).returncode


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
