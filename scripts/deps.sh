# Shared by scripts/play and scripts/test: installs the Debian packages the game
# and its tests need, when any is missing. Sourced, not run.

ZARVOK_PACKAGES=(
    g++ cmake make pkg-config clang-format
    libsfml-dev liblua5.1-0-dev libfreetype-dev
    libgtest-dev libbenchmark-dev
    xvfb xauth xdotool imagemagick x11-utils
    fonts-dejavu-core fonts-wqy-microhei
    xdg-utils libx11-dev libstb-dev
    libclang-rt-14-dev
)

# What scripts/package and its end-to-end test (tests/e2e/test_package.sh)
# need beyond the above: dpkg-shlibdeps (dpkg-dev) works out the package's
# library dependencies, help2man writes the manual page from --help, lintian
# and desktop-file-validate check the package, man reads the page.
ZARVOK_PACKAGING_TOOLS=(dpkg-dev help2man lintian desktop-file-utils man-db)

zarvok_missing_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    echo "${missing[@]}"
}

zarvok_install_packages() {
    local missing
    missing=$(zarvok_missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "Installing missing packages: $missing"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo="sudo"
        else
            echo "error: these packages are missing and I am neither root nor able to use sudo:" >&2
            echo "  $missing" >&2
            echo "Install them with: apt-get install $missing" >&2
            return 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    # shellcheck disable=SC2086
    if ! $sudo apt-get install -y -q $missing; then
        $sudo apt-get update -q || { echo "error: apt-get update failed" >&2; return 1; }
        # shellcheck disable=SC2086
        $sudo apt-get install -y -q $missing || { echo "error: could not install $missing" >&2; return 1; }
    fi
}
