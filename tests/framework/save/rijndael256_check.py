#!/usr/bin/env python3
"""Independent reference for the save-file cipher, written from the algorithm
description with the standard library only.

  rijndael256_check.py encrypt --passphrase P --salt HEX --iv HEX < plain
  rijndael256_check.py decrypt --passphrase P < stored
  rijndael256_check.py selftest

Stored form: Base64(salt | iv | Rijndael-256-CBC(PKCS7(plain))), key =
PBKDF2-HMAC-SHA1(passphrase, salt, 1000 iterations, 32 bytes).
"""
import argparse
import base64
import hashlib
import sys

NB = 8          # columns of the 256-bit block
NK = 8          # words of the 256-bit key
ROUNDS = 14
SHIFTS = (0, 1, 3, 4)


def gf_mul(a, b):
    """Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1."""
    result = 0
    for _ in range(8):
        if b & 1:
            result ^= a
        high = a & 0x80
        a = (a << 1) & 0xFF
        if high:
            a ^= 0x1B
        b >>= 1
    return result


def gf_pow(a, n):
    result = 1
    while n:
        if n & 1:
            result = gf_mul(result, a)
        a = gf_mul(a, a)
        n >>= 1
    return result


def make_sbox():
    # Inverse through a^254 (Fermat), then the affine map with 0x63.
    box = []
    for x in range(256):
        inv = gf_pow(x, 254) if x else 0
        y = inv
        for shift in range(1, 5):
            y ^= ((inv << shift) | (inv >> (8 - shift))) & 0xFF
        box.append(y ^ 0x63)
    inverse = [0] * 256
    for i, v in enumerate(box):
        inverse[v] = i
    return box, inverse


SBOX, INV_SBOX = make_sbox()


def expand_key(key):
    words = [list(key[4 * i:4 * i + 4]) for i in range(NK)]
    rcon = 1
    for i in range(NK, NB * (ROUNDS + 1)):
        temp = list(words[i - 1])
        if i % NK == 0:
            temp = [SBOX[b] for b in temp[1:] + temp[:1]]
            temp[0] ^= rcon
            rcon = gf_mul(rcon, 2)
        elif i % NK == 4:
            temp = [SBOX[b] for b in temp]
        words.append([w ^ t for w, t in zip(words[i - NK], temp)])
    # state[row][col] layout for each round key
    return [[[words[r * NB + c][row] for c in range(NB)] for row in range(4)] for r in range(ROUNDS + 1)]


def to_state(block):
    return [[block[row + 4 * col] for col in range(NB)] for row in range(4)]


def from_state(state):
    return bytes(state[row][col] for col in range(NB) for row in range(4))


def add_key(state, key):
    return [[state[r][c] ^ key[r][c] for c in range(NB)] for r in range(4)]


def mix(state, coeffs):
    out = [[0] * NB for _ in range(4)]
    for c in range(NB):
        column = [state[r][c] for r in range(4)]
        for r in range(4):
            value = 0
            for k in range(4):
                value ^= gf_mul(coeffs[(k - r) % 4], column[k])
            out[r][c] = value
    return out


def encrypt_block(keys, block):
    state = add_key(to_state(block), keys[0])
    for rnd in range(1, ROUNDS + 1):
        state = [[SBOX[v] for v in row] for row in state]
        state = [row[SHIFTS[r]:] + row[:SHIFTS[r]] for r, row in enumerate(state)]
        if rnd != ROUNDS:
            state = mix(state, (2, 3, 1, 1))
        state = add_key(state, keys[rnd])
    return from_state(state)


def decrypt_block(keys, block):
    state = add_key(to_state(block), keys[ROUNDS])
    for rnd in range(ROUNDS - 1, -1, -1):
        state = [row[NB - SHIFTS[r]:] + row[:NB - SHIFTS[r]] for r, row in enumerate(state)]
        state = [[INV_SBOX[v] for v in row] for row in state]
        state = add_key(state, keys[rnd])
        if rnd != 0:
            state = mix(state, (14, 11, 13, 9))
    return from_state(state)


def derive(passphrase, salt):
    return hashlib.pbkdf2_hmac("sha1", passphrase.encode("utf-8"), salt, 1000, 32)


def encrypt(plain, passphrase, salt, iv):
    keys = expand_key(derive(passphrase, salt))
    pad = 32 - len(plain) % 32
    data = plain + bytes([pad]) * pad
    out, chain = bytearray(), iv
    for i in range(0, len(data), 32):
        chain = encrypt_block(keys, bytes(a ^ b for a, b in zip(data[i:i + 32], chain)))
        out += chain
    return base64.b64encode(salt + iv + bytes(out)).decode("ascii")


def decrypt(stored, passphrase):
    raw = base64.b64decode(stored, validate=True)
    if len(raw) < 96 or (len(raw) - 64) % 32:
        raise ValueError("bad length")
    salt, chain, body = raw[:32], raw[32:64], raw[64:]
    keys = expand_key(derive(passphrase, salt))
    out = bytearray()
    for i in range(0, len(body), 32):
        block = body[i:i + 32]
        out += bytes(a ^ b for a, b in zip(decrypt_block(keys, block), chain))
        chain = block
    pad = out[-1]
    if not 1 <= pad <= 32 or out[-pad:] != bytes([pad]) * pad:
        raise ValueError("bad padding")
    return bytes(out[:-pad]).decode("utf-8")


def selftest():
    # Published Rijndael example for a 256-bit block and a 256-bit key.
    key = bytes.fromhex("2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe")
    plain = bytes.fromhex("3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8")
    expected = "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"
    keys = expand_key(key)
    assert encrypt_block(keys, plain).hex() == expected
    assert decrypt_block(keys, bytes.fromhex(expected)) == plain
    print("selftest ok")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["encrypt", "decrypt", "selftest"])
    parser.add_argument("--passphrase", default="qwPmtRzvBnaXcoeLyuGdWsiTfH")
    parser.add_argument("--salt")
    parser.add_argument("--iv")
    args = parser.parse_args()
    if args.mode == "selftest":
        selftest()
    elif args.mode == "encrypt":
        plain = sys.stdin.buffer.read()
        sys.stdout.write(encrypt(plain, args.passphrase, bytes.fromhex(args.salt), bytes.fromhex(args.iv)))
    else:
        sys.stdout.buffer.write(decrypt(sys.stdin.read().strip(), args.passphrase).encode("utf-8"))


if __name__ == "__main__":
    main()
