#!/bin/sh
# Where the system refuses user namespaces, the installation test is skipped with a message: a
# stand-in unshare refuses as a chroot or a container does.
# refused-namespaces.sh INSTALL_TEST BUILD_FOLDER SOURCE_FOLDER
set -u
test="$1"
shift
work="$(mktemp -d /tmp/zelrefused-XXXXXX)"
trap 'rm -rf "$work"' EXIT
printf '#!/bin/sh\necho "unshare: unshare failed: Operation not permitted" >&2\nexit 1\n' > "$work/unshare"
chmod +x "$work/unshare"
said=$(PATH="$work:$PATH" sh "$test" "$@" 2>&1)
code=$?
[ "$code" -eq 77 ] || { echo "exit code $code: $said" >&2; exit 1; }
case "$said" in *"user namespaces"*) ;; *) echo "no message: $said" >&2; exit 1 ;; esac
echo "skipped with: $said"
