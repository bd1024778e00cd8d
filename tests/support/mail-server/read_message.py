#!/usr/bin/python3
"""Reads a message as a mail program would, with Python's own parser, and prints what it found as JSON."""

import email
import email.policy
import hashlib
import json
import sys

with open(sys.argv[1], "rb") as file:
    message = email.message_from_binary_file(file, policy=email.policy.default)

found = {
    "headers": list(message.keys()),
    "from": str(message["From"]),
    "fromName": message["From"].addresses[0].display_name,
    "to": str(message["To"]),
    "replyTo": str(message["Reply-To"]) if message["Reply-To"] else None,
    "subject": str(message["Subject"]),
    "messageId": str(message["Message-ID"]),
    "defects": [type(defect).__name__ for part in message.walk() for defect in part.defects],
    "parts": [],
}
for part in message.walk():
    if part.is_multipart():
        found["parts"].append(part.get_content_type())
        continue
    entry = {"type": part.get_content_type()}
    if part.get_filename():
        entry["filename"] = part.get_filename()
        entry["sha256"] = hashlib.sha256(part.get_payload(decode=True)).hexdigest()
    else:
        entry["text"] = part.get_content()
    found["parts"].append(entry)
print(json.dumps(found, ensure_ascii=False))
