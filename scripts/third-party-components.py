#!/usr/bin/env python3
"""Writes the plain list of the third-party components a Ravelkit package ships or
links, with their versions, sources and licences, from the files themselves: each file
is traced to the Debian package that holds it (dpkg-query --search), or to the Debian
source package it was built from when it comes from a folder built here (the Windows Qt
and libcurl); the licence is read from that package's Debian copyright file.

Usage: third-party-components.py --output FILE --title TEXT
           [--built-from FOLDER=SOURCE-PACKAGE:VERSION:LICENCE-PACKAGE]...
           [--linked] FILE...
  --built-from  files under FOLDER were built from Debian's SOURCE-PACKAGE VERSION; its
                licence is in the copyright file of this machine's LICENCE-PACKAGE
  --linked      the FILEs are programs: list the libraries they link (ldd), not them
"""
import argparse
import collections
import os
import re
import subprocess
import sys


def dpkg_field(package, field):
    return subprocess.run(["dpkg-query", "-W", "-f", "${" + field + "}", package], capture_output=True,
                          text=True, check=True).stdout.strip()


def owning_package(path):
    for candidate in (path, os.path.realpath(path)):
        found = subprocess.run(["dpkg-query", "--search", candidate], capture_output=True, text=True)
        if found.returncode == 0:
            return found.stdout.split(":")[0].split(",")[0].strip()
    return None


def linked_libraries(program):
    """The libraries a program links itself (not those they link in turn), by the paths
    the dynamic loader finds them at."""
    dynamic = subprocess.run(["readelf", "--dynamic", program], capture_output=True, text=True, check=True).stdout
    needed = set(re.findall(r"\(NEEDED\).*\[(.+)\]", dynamic))
    listing = subprocess.run(["ldd", program], capture_output=True, text=True, check=True).stdout
    found = dict(re.findall(r"^\s*(\S+) => (/\S+)", listing, re.MULTILINE))
    # The dynamic loader is listed by its path alone.
    found.update((os.path.basename(path), path) for path in re.findall(r"^\s*(/\S+) \(", listing, re.MULTILINE))
    missing = needed - found.keys()
    if missing:
        sys.exit(f"third-party-components.py: {program} links {', '.join(sorted(missing))}, which is not found")
    return sorted(found[name] for name in needed)


def licence_of(package):
    """The licence of the 'Files: *' paragraph of a package's Debian copyright file."""
    path = f"/usr/share/doc/{package}/copyright"
    try:
        with open(path, encoding="utf-8", errors="replace") as copyright_file:
            paragraphs = copyright_file.read().split("\n\n")
    except OSError:
        return f"see {path}"
    for paragraph in paragraphs:
        if re.search(r"^Files:\s*\*\s*$", paragraph, re.MULTILINE):
            found = re.search(r"^License:\s*(.+)$", paragraph, re.MULTILINE)
            if found:
                return f"{found.group(1).strip()} (Debian's copyright file of {package})"
    # GCC's copyright file is not in Debian's machine-readable form; its runtime
    # libraries are under the GPL-3 with the exception that frees programs linking them.
    if any("GCC RUNTIME LIBRARY EXCEPTION" in paragraph for paragraph in paragraphs):
        return f"GPL-3+ with the GCC Runtime Library Exception (Debian's copyright file of {package})"
    return f"see Debian's copyright file of {package}"


def upstream_version(debian_version):
    version = debian_version.split(":", 1)[-1]
    version = version.rsplit("-", 1)[0] if "-" in version else version
    return re.split(r"[+~]", version)[0]


# source, version: the Debian source package; release: the version of the files' own
# project (GCC's runtime is built from the source package gcc-mingw-w64 25.2, of GCC 12.2.0).
Component = collections.namedtuple("Component", "source version release binary licence")


def component_of(path, built_from):
    for folder, (source, version, licence_package) in built_from.items():
        if os.path.realpath(path).startswith(folder + os.sep):
            return Component(source, version, upstream_version(version),
                             f"cross-built here from Debian's source package {source}", licence_of(licence_package))
    package = owning_package(path)
    if package is None:
        sys.exit(f"third-party-components.py: no Debian package holds {path}")
    source = dpkg_field(package, "source:Package")
    return Component(source, dpkg_field(package, "source:Version"), upstream_version(dpkg_field(package, "Version")),
                     f"Debian package {package} {dpkg_field(package, 'Version')}", licence_of(package))


def parse_built_from(entries):
    built_from = {}
    for entry in entries:
        folder, _, origin = entry.partition("=")
        parts = origin.split(":")
        if len(parts) != 3 or not all(parts):
            sys.exit(f"third-party-components.py: --built-from {entry}: expected FOLDER=SOURCE:VERSION:PACKAGE")
        built_from[os.path.realpath(folder)] = tuple(parts)
    return built_from


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--output", required=True)
    parser.add_argument("--title", required=True)
    parser.add_argument("--built-from", action="append", default=[])
    parser.add_argument("--linked", action="store_true")
    parser.add_argument("files", nargs="+")
    arguments = parser.parse_args()
    built_from = parse_built_from(arguments.built_from)

    files = arguments.files
    if arguments.linked:
        files = sorted({library for program in files for library in linked_libraries(program)})
    components = collections.defaultdict(list)
    for path in files:
        components[component_of(path, built_from)].append(os.path.basename(path))

    lines = [arguments.title, "", "Generated from the build: each file traced to the Debian package it comes from.", ""]
    for component in sorted(components):
        lines += [f"{component.source} {component.release}",
                  f"  files:   {', '.join(sorted(components[component]))}",
                  f"  from:    {component.binary}",
                  f"  source:  Debian source package {component.source} {component.version},"
                  f" https://sources.debian.org/src/{component.source}/{component.version}/",
                  f"  licence: {component.licence}", ""]
    with open(arguments.output, "w", encoding="utf-8") as output:
        output.write("\n".join(lines))


if __name__ == "__main__":
    main()
