export function ListingPage({ listingKey }: { listingKey: string }) {
  return <div>{listingKey}</div>;
}
