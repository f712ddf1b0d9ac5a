# Sourced by the scripts after `cd` to the project. BUILD_DIR (default build) becomes an absolute
# path, a relative one taken from the project folder. ensure_built TARGET... installs what is
# missing, configures BUILD_DIR when it has no build yet and builds the named targets, so that
# each script runs what it needs, up to date, whichever script came first. Inside the virtual X
# server that a script re-runs itself on, the build is already done, and so it is where CTest runs
# the script (ZABKO_BUILT set).
BUILD_DIR=${BUILD_DIR:-build}
case $BUILD_DIR in
  /*) ;;
  *) BUILD_DIR=$PWD/$BUILD_DIR ;;
esac
export BUILD_DIR
ensure_built() {
  [ -z "${ZABKO_IN_XVFB:-}" ] && [ -z "${ZABKO_BUILT:-}" ] || return 0
  scripts/deps
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$BUILD_DIR" --target "$@"
}
