"""A throwaway FTP server for the upload tests: anonymous write access to one
folder, on a loopback port chosen by the kernel, printed on the first line."""
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root = sys.argv[1]
authorizer = DummyAuthorizer()
authorizer.add_anonymous(root, perm="elradfmw")
authorizer.add_user("player", "secret", root, perm="elradfmw")
handler = FTPHandler
handler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), handler)
print(server.address[1], flush=True)
server.serve_forever(timeout=0.5)
