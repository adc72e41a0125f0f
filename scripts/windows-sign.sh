#!/usr/bin/env bash
# Signs Windows files in place with osslsigncode (Authenticode): SHA-256, an RFC 3161
# timestamp from the authority at RAVELKIT_TIMESTAMP_URL (so that the signature stays
# valid after the certificate expires), and the program's name and web address, which
# Windows shows in its prompts. With a folder, every PE file in it (.exe, .dll) is signed.
#
# The certificate comes from the environment, one of:
#   RAVELKIT_SIGNING_CERTIFICATE      a PKCS#12 file (.p12/.pfx) with the key and the chain;
#   RAVELKIT_SIGNING_PKCS11_MODULE    the PKCS#11 module of a hardware token, with
#   RAVELKIT_SIGNING_PKCS11_KEY       the key's PKCS#11 URI or id on the token and
#   RAVELKIT_SIGNING_PKCS11_CERTIFICATE  the certificate chain (PEM file);
# and RAVELKIT_SIGNING_PASSWORD_FILE, a file holding the PKCS#12 password or the token's
# PIN. osslsigncode reads that file itself: the password is never on a command line, in
# a log or in the build folder.
#
# Usage: windows-sign.sh --status              prints one line: what signs, or that nothing does
#        windows-sign.sh NAME URL FILE|FOLDER...  signs; does nothing when no certificate is given
set -euo pipefail

certificate=${RAVELKIT_SIGNING_CERTIFICATE:-}
pkcs11_module=${RAVELKIT_SIGNING_PKCS11_MODULE:-}
password_file=${RAVELKIT_SIGNING_PASSWORD_FILE:-}
timestamp_url=${RAVELKIT_TIMESTAMP_URL:-}

signing_configured() {
  [ -n "$certificate" ] || [ -n "$pkcs11_module" ]
}

if [ "${1:-}" = --status ]; then
  if [ -n "$certificate" ]; then
    echo "Signing with $certificate, timestamps from $timestamp_url"
  elif [ -n "$pkcs11_module" ]; then
    echo "Signing with the key ${RAVELKIT_SIGNING_PKCS11_KEY:-} of $pkcs11_module, timestamps from $timestamp_url"
  else
    echo "Not signing: no certificate given (RAVELKIT_SIGNING_CERTIFICATE or RAVELKIT_SIGNING_PKCS11_MODULE)"
  fi
  exit 0
fi
[ $# -ge 3 ] || { echo "usage: windows-sign.sh --status | NAME URL FILE|FOLDER..." >&2; exit 2; }
signing_configured || exit 0
program_name=$1 program_url=$2
shift 2

fail() {
  echo "windows-sign.sh: $*" >&2
  exit 1
}
[ -n "$timestamp_url" ] || fail "RAVELKIT_TIMESTAMP_URL is not set: a signature without a timestamp ends with its certificate"
if [ -n "$certificate" ] && [ -n "$pkcs11_module" ]; then
  fail "give either RAVELKIT_SIGNING_CERTIFICATE or RAVELKIT_SIGNING_PKCS11_MODULE, not both"
fi

key_options=()
if [ -n "$certificate" ]; then
  [ -f "$certificate" ] || fail "no certificate file $certificate"
  [ -f "$password_file" ] || fail "RAVELKIT_SIGNING_PASSWORD_FILE names no file (${password_file:-unset})"
  key_options=(-pkcs12 "$certificate" -readpass "$password_file")
else
  key=${RAVELKIT_SIGNING_PKCS11_KEY:-}
  chain=${RAVELKIT_SIGNING_PKCS11_CERTIFICATE:-}
  [ -n "$key" ] || fail "RAVELKIT_SIGNING_PKCS11_KEY names no key on the token"
  [ -f "$chain" ] || fail "RAVELKIT_SIGNING_PKCS11_CERTIFICATE names no certificate file (${chain:-unset})"
  key_options=(-pkcs11module "$pkcs11_module" -key "$key" -certs "$chain")
  [ -z "$password_file" ] || key_options+=(-readpass "$password_file")
fi

# sign_file FILE: signs FILE, writing the signed copy beside it and renaming it over.
sign_file() {
  local file=$1 signed="$1.signing"
  rm -f "$signed"
  if ! osslsigncode sign "${key_options[@]}" -h sha256 -n "$program_name" -i "$program_url" \
    -ts "$timestamp_url" -in "$file" -out "$signed" >"$signed.log" 2>&1; then
    cat "$signed.log" >&2
    rm -f "$signed" "$signed.log"
    fail "cannot sign $file"
  fi
  rm -f "$signed.log"
  mv -f "$signed" "$file"
}

for target in "$@"; do
  if [ -d "$target" ]; then
    while IFS= read -r -d '' file; do
      sign_file "$file"
    done < <(find "$target" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0 | sort -z)
  else
    sign_file "$target"
  fi
done
