"""What the Python checks of the network share: a headless host to drive, and one way of saying what went wrong."""

import contextlib
import json
import subprocess
import sys
import tempfile
import urllib.request


def expect(what, found, wanted):
    if found != wanted:
        sys.exit(f"{what}:\n  found  {found}\n  wanted {wanted}")
    print("ok:", what)


@contextlib.contextmanager
def headless_host(program, data_dir=None):
    """Yields the function that invokes its commands; its `data_dir` is the host's data directory, a new one
    unless it is given."""
    with contextlib.ExitStack() as held:
        yield held.enter_context(_host(program, data_dir or held.enter_context(tempfile.TemporaryDirectory())))


@contextlib.contextmanager
def _host(program, folder):
    with subprocess.Popen(
            [program, "--data-dir", folder], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True) as host:
        door = json.loads(host.stdout.readline())
        direct = urllib.request.build_opener(urllib.request.ProxyHandler({}))

        def invoke(command_name, **arguments):
            request = urllib.request.Request(f"{door['url']}/invoke/{command_name}", json.dumps(arguments).encode(),
                                             {"Authorization": f"Bearer {door['token']}"})
            answer = json.load(direct.open(request))
            assert answer["status"] == "ok", answer
            return answer["data"]

        invoke.data_dir = folder
        try:
            yield invoke
        finally:
            host.terminate()
        # A sanitizer reports on the host's error output and says so only in its status, which the checks above
        # cannot see: a race found while they passed has to fail them here.
        if (status := host.wait(timeout=60)) != 0:
            sys.exit(f"the headless host ended with status {status}")
