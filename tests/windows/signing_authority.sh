# shellcheck shell=bash
# A throwaway code-signing authority for the signing tests, made in a folder of the
# run's own (sourced by tests/windows/run.sh):
#   make_signing_authority DIR  makes in DIR a test root CA (ca.pem), a code-signing
#                               certificate it issued, as a PKCS#12 file (signer.p12)
#                               whose random password is in password.txt, and a
#                               timestamp authority's certificate and key (tsa.pem,
#                               tsa.key) with an openssl configuration (tsa.cnf);
#   start_timestamp_server DIR  starts the RFC 3161 timestamp server on a loopback port
#                               of the system's choosing (timestamp_server.py), which ends
#                               with the calling script, and sets TIMESTAMP_URL.
# Nothing here is a secret worth keeping: every key is made afresh for the run.

signing_authority_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# signing_certificate DIR NAME SUBJECT EXTENSIONS: a key and a certificate issued by the CA.
signing_certificate() {
    local dir=$1 name=$2 subject=$3 extensions=$4
    openssl req -new -newkey rsa:2048 -nodes -keyout "$dir/$name.key" -subj "$subject" -out "$dir/$name.csr" 2>/dev/null
    printf '%b' "$extensions" >"$dir/$name.ext"
    openssl x509 -req -in "$dir/$name.csr" -CA "$dir/ca.pem" -CAkey "$dir/ca.key" -CAcreateserial -days 30 \
        -sha256 -extfile "$dir/$name.ext" -out "$dir/$name.pem" 2>/dev/null
}

make_signing_authority() {
    local dir=$1
    mkdir -p "$dir"
    openssl req -x509 -newkey rsa:2048 -nodes -keyout "$dir/ca.key" -days 30 -sha256 \
        -subj "/CN=Ravelkit Test Root CA" -addext "basicConstraints=critical,CA:true" \
        -addext "keyUsage=critical,keyCertSign,cRLSign" -out "$dir/ca.pem" 2>/dev/null
    signing_certificate "$dir" signer "/CN=Ravelkit Test Publisher/O=The Ravelkit developers" \
        "basicConstraints=CA:false\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n"
    signing_certificate "$dir" tsa "/CN=Ravelkit Test Timestamp Authority" \
        "basicConstraints=CA:false\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=critical,timeStamping\n"
    openssl rand -hex 16 >"$dir/password.txt"
    openssl pkcs12 -export -inkey "$dir/signer.key" -in "$dir/signer.pem" -certfile "$dir/ca.pem" \
        -passout "file:$dir/password.txt" -out "$dir/signer.p12"
    echo 01 >"$dir/tsa.serial"
    cat >"$dir/tsa.cnf" <<CONFIG
[ tsa ]
default_tsa = test_tsa
[ test_tsa ]
serial = $dir/tsa.serial
crypto_device = builtin
signer_cert = $dir/tsa.pem
certs = $dir/ca.pem
signer_key = $dir/tsa.key
signer_digest = sha256
default_policy = 1.3.6.1.4.1.4146.2.3
digests = sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = yes
ess_cert_id_chain = no
ess_cert_id_alg = sha256
CONFIG
}

start_timestamp_server() {
    local dir=$1 waited=0
    python3 "$signing_authority_here/timestamp_server.py" "$dir/tsa.cnf" "$dir/tsa.port" "$$" 2>"$dir/tsa.log" &
    while [ ! -s "$dir/tsa.port" ]; do
        [ $waited -lt 100 ] || { echo "the timestamp server did not start: $(cat "$dir/tsa.log")" >&2; return 1; }
        sleep 0.1
        waited=$((waited + 1))
    done
    # shellcheck disable=SC2034  # for the caller
    TIMESTAMP_URL="http://127.0.0.1:$(cat "$dir/tsa.port")/"
}
