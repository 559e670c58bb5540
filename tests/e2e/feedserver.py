#!/usr/bin/env python3
"""The data server as the program reaches it through http_proxy: every
request for the feed is answered with the feed file given, anything else
with 404. Each request's address goes to the log, one a line; the port it
listens on to the port file.

    feedserver.py <feed file> <log> <port file>
"""
import http.server
import os
import sys

feed_path, log_path, port_path = sys.argv[1:4]
with open(feed_path, "rb") as f:
    feed = f.read()


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(log_path, "a") as log:
            log.write(self.path + "\n")
        found = "/db_qlm/xmldata/news.xml" in self.path
        body = feed if found else b""
        self.send_response(200 if found else 404)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
with open(port_path + ".new", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_path + ".new", port_path)
server.serve_forever()
