#!/usr/bin/env python3
"""Serves the house-ad files made by make_house_ads.py over plain HTTP on loopback.

usage: house_ad_server.py DIR [PORT]

Listens on 127.0.0.1 only, at PORT (default 0: any free port), and serves the
files under DIR. Once it listens it prints one line, HOST:PORT, for the desktop
host's --ad-host option, then serves until it is stopped (SIGTERM or SIGINT).
"""

import functools
import http.server
import signal
import sys


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    handler = functools.partial(QuietHandler, directory=argv[1])
    port = int(argv[2]) if len(argv) == 3 else 0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    host, port = server.server_address[:2]
    print(f"{host}:{port}", flush=True)
    try:
        server.serve_forever()
    except (KeyboardInterrupt, SystemExit):
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
