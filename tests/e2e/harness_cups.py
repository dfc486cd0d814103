# End-to-end harness, printing: a private cupsd with a CUPS-PDF queue, the PDFs it wrote and the
# jobs still waiting.

import os

from harness_processes import E2ESkip, wait_until


class PrivateCups:
    """The session's own print spooler; mixed into Session."""

    def start_cups(self, queue="kolvaron-pdf"):
        if os.geteuid() != 0:
            raise E2ESkip("a private cupsd with CUPS-PDF needs root (cups-pdf runs as root)")
        root = self._dir("cups")
        for sub in ("cache", "state", "spool", "log", "pdf", "cups-pdf-spool"):
            self._dir(f"cups/{sub}")
        self._dir("cups/spool/tmp", 0o1777)
        os.chmod(os.path.join(root, "pdf"), 0o1777)
        self.cups_socket = os.path.join(root, "cups.sock")
        self.pdf_dir = os.path.join(root, "pdf")
        with open(os.path.join(root, "cupsd.conf"), "w") as f:
            f.write(f"""# Private scheduler of one end-to-end test: no network, no browsing.
Listen {self.cups_socket}
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultShared No
DefaultAuthType None
LogLevel info
MaxLogSize 0
# The print test reads the documents as the program sent them, before any filter.
PreserveJobFiles Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
""")
        with open(os.path.join(root, "cups-files.conf"), "w") as f:
            f.write(f"""ServerRoot {root}
CacheDir {root}/cache
StateDir {root}/state
RequestRoot {root}/spool
TempDir {root}/spool/tmp
AccessLog {root}/log/access_log
ErrorLog {root}/log/error_log
PageLog {root}/log/page_log
Printcap {root}/printcap
User lp
Group lp
SystemGroup root
""")
        # cups-pdf reads its settings only from /etc/cups (not from the scheduler's ServerRoot)
        # and would write into the job owner's real home, which parallel runs share. So cupsd
        # runs in a mount namespace of its own in which our folder is /etc/cups.
        with open(os.path.join(root, "cups-pdf.conf"), "w") as f:
            f.write(f"""Out {self.pdf_dir}
AnonDirName {self.pdf_dir}
Spool {root}/cups-pdf-spool
Log {root}/log
UserUMask 0022
LogType 3
""")
        self.env["CUPS_SERVER"] = self.cups_socket
        # unshare and sh exec, so this PID is cupsd's own.
        self.cupsd = self._spawn("cupsd", ["/usr/bin/unshare", "--mount", "--propagation", "private",
                              "/bin/sh", "-c", 'mount --bind "$0" /etc/cups && exec "$@"', root,
                              "/usr/sbin/cupsd", "-f", "-c", f"{root}/cupsd.conf",
                              "-s", f"{root}/cups-files.conf"])
        wait_until(lambda: os.path.exists(self.cups_socket), 15, what="cupsd's socket")
        wait_until(lambda: self.run(["/usr/bin/lpstat", "-r"], check=False).returncode == 0, 15,
                   what="cupsd to answer")
        self.run(["/usr/sbin/lpadmin", "-p", queue, "-E", "-v", "cups-pdf:/",
                  "-m", "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"], timeout=30)
        self.run(["/usr/sbin/lpadmin", "-d", queue])
        self.queue = queue
        self._log(f"cupsd on {self.cups_socket}, default queue {queue}")

    def pdfs(self):
        """The finished PDFs of the CUPS-PDF queue, oldest first."""
        found = []
        for entry in os.listdir(self.pdf_dir):
            if entry.endswith(".pdf"):
                path = os.path.join(self.pdf_dir, entry)
                found.append((os.stat(path).st_mtime_ns, path))
        return [path for _, path in sorted(found)]

    def jobs_pending(self):
        return self.run(["/usr/bin/lpstat", "-o"], check=False).stdout.strip()
