# End-to-end harness: runs the real kolvaron program on a private Xvfb display with its own D-Bus
# session and accessibility bus, an optional private CUPS with a CUPS-PDF queue and a capture
# script in place of the browser, and drives it through AT-SPI (reading) and xdotool (real input).
#
# Everything a session starts lives in one temporary folder and is stopped by its PID when the
# session ends, also after a failure or a timeout. This process makes itself a child subreaper,
# so daemons that detach (the accessibility bus launcher, cups filters) still end up as our
# children and are stopped by PID too. Nothing listens on TCP and no address reaches a browser:
# a script that appends the address to a file is both the session's handler for web addresses
# (its own mimeapps.list, which xdg-open asks first, whatever browsers the machine has) and
# BROWSER. Set KOLVARON_E2E_KEEP=1 to keep the temporary folder for inspection.
#
# Run the tests with /usr/bin/python3 (it has the gi module that pyatspi needs).
#
# The harness lives in modules by job: harness_processes (supervision, timeouts), harness_session
# (the desktop and the program), harness_x11 (display and real input), harness_atspi (reading
# through the accessibility bus), harness_cups (printing) and harness_windows (the program's
# windows as page objects). This module gathers them under the names the tests import.

from harness_atspi import (  # noqa: F401
    role_name,
    is_showing,
    is_enabled,
    is_focused,
    extents,
    describe,
    walk,
    find_all,
    find,
    button,
    text_of,
    set_text_boxes,
    message_text,
    expect,
    expect_equal,
)
from harness_processes import (  # noqa: F401
    DEFAULT_BASE,
    MAIN_CAPTION,
    TWIPS_PER_PIXEL,
    _PR_SET_CHILD_SUBREAPER,
    _PR_SET_PDEATHSIG,
    E2EFailure,
    E2ESkip,
    px,
    wait_until,
    hard_timeout,
    _die_with_parent,
    _children_of,
    _descendants_of,
    _alive,
    _reap,
    stop_pids,
    main_guard,
)
from harness_session import (  # noqa: F401
    CAPTURE_ENTRY,
    Session,
)
from harness_windows import (  # noqa: F401
    FORM1_BOXES,
    FORM1_VALUES,
    FORM1_VALUE_SPOKEN,
    FORM1_PICTURES,
    FORM2_CAPTION,
    FORM2_LINKS,
    FORM3_CAPTION,
    FORM3_LINKS,
    COMPACT_WIDTH,
    WIDE_WIDTH,
    WINDOW_HEIGHT,
    CONTROL_ROLES,
    control_at,
    Form1,
)
from harness_x11 import (  # noqa: F401
    _xprop_string,
)
